#include "net/http_url.h"

#include <gtest/gtest.h>

using namespace ravelin;
using namespace ravelin::net;

namespace {

using net::http::splitUrl;

TEST(HttpUrl, SplitsSchemeUserPasswordHostPortAndPath) {
  auto u = splitUrl("http://user:pw@host.example:8000/dir/list.met?x=1");
  EXPECT_EQ(u.scheme, "http");
  EXPECT_EQ(u.user, "user");
  EXPECT_EQ(u.password, "pw");
  EXPECT_EQ(u.host, "host.example");
  EXPECT_EQ(u.port, "8000");
  EXPECT_EQ(u.path, "/dir/list.met?x=1");

  u = splitUrl("https://host");
  EXPECT_EQ(u.scheme, "https");
  EXPECT_EQ(u.host, "host");
  EXPECT_EQ(u.port, "");
  EXPECT_EQ(u.path, "");

  u = splitUrl("http://host?q=1");
  EXPECT_EQ(u.host, "host");
  EXPECT_EQ(u.path, "?q=1");

  u = splitUrl("http://bob@host/p");
  EXPECT_EQ(u.user, "bob");
  EXPECT_EQ(u.password, "");
  EXPECT_EQ(u.host, "host");
}

TEST(HttpUrl, PathOnlyAndSchemeLessForms) {
  auto u = splitUrl("/only/a/path");
  EXPECT_EQ(u.scheme, "http");
  EXPECT_EQ(u.host, "");
  EXPECT_EQ(u.path, "/only/a/path");

  u = splitUrl("HTTP:/x/y");
  EXPECT_EQ(u.scheme, "http");
  EXPECT_EQ(u.path, "/x/y");

  u = splitUrl("127.0.0.1:8080/list");
  EXPECT_EQ(u.scheme, "");
  EXPECT_EQ(u.host, "127.0.0.1");
  EXPECT_EQ(u.port, "8080");
  EXPECT_EQ(u.path, "/list");

  u = splitUrl("mailto:someone");
  EXPECT_EQ(u.scheme, "mailto");

  u = splitUrl("//other:81/p");
  EXPECT_EQ(u.scheme, "");
  EXPECT_EQ(u.host, "other");
  EXPECT_EQ(u.port, "81");
  EXPECT_EQ(u.path, "/p");
}

TEST(HttpUrl, PortIsSplitOffEvenWhenAPasswordIsGiven) {
  const auto u = splitUrl("http://u:p@host:8080/x");
  EXPECT_EQ(u.host, "host");
  EXPECT_EQ(u.port, "8080");
  // An IPv6 literal's colons are not the port's.
  EXPECT_EQ(splitUrl("http://[::1]/x").host, "[::1]");
  EXPECT_EQ(net::http::hostHeader("[::1]", "8080", "http"), "[::1]:8080");
  EXPECT_EQ(net::http::hostHeader("h", "443", "https"), "h");
}

TEST(HttpUrl, RelativePathsResolveAgainstTheCurrentDirectory) {
  EXPECT_EQ(net::http::resolveRelativePath("./b.met", "/dir/a.htm"), "/dir/b.met");
  EXPECT_EQ(net::http::resolveRelativePath("../b.met", "/x/dir/a.htm"), "/x/b.met");
  EXPECT_EQ(net::http::resolveRelativePath("../../../b", "/x/a"), "/b");
  EXPECT_EQ(net::http::resolveRelativePath("./ok/9", "/301rel"), "/ok/9");
  EXPECT_EQ(net::http::resolveRelativePath("/abs", "/x/a"), "/abs");
}

TEST(HttpUrl, Base64AndDates) {
  EXPECT_EQ(net::http::base64Encode(""), "");
  EXPECT_EQ(net::http::base64Encode("f"), "Zg==");
  EXPECT_EQ(net::http::base64Encode("fo"), "Zm8=");
  EXPECT_EQ(net::http::base64Encode("foo"), "Zm9v");
  EXPECT_EQ(net::http::base64Encode("Aladdin:open sesame"), "QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  EXPECT_EQ(net::http::httpDate(784111777), "Sun, 06 Nov 1994 08:49:37");
  EXPECT_EQ(net::http::defaultPort("HTTPS"), "443");
  EXPECT_EQ(net::http::defaultPort("http"), "80");
  EXPECT_EQ(net::http::defaultPort(""), "80");
}

TEST(HttpRequest, TheUpdateWorkersRequestByteForByte) {
  net::http::GetRequest r;
  r.target = "/list.met";
  r.host = "H";
  r.accept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
  r.agent = "Mozilla/4.0";
  EXPECT_EQ(net::http::buildGetRequest(r),
            "GET /list.met HTTP/1.0\r\n"
            "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
            "User-Agent: Mozilla/4.0\r\n"
            "Host: H\r\n"
            "\r\n");
  r.target = "http://H/list.met";
  r.viaProxy = true;
  EXPECT_EQ(net::http::buildGetRequest(r),
            "GET http://H/list.met HTTP/1.0\r\n"
            "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
            "User-Agent: Mozilla/4.0\r\n"
            "Host: H\r\n"
            "\r\n");
}

TEST(HttpRequest, EveryOptionalLineInItsPlace) {
  net::http::GetRequest r;
  r.target = "/";
  r.host = "h";
  r.sender = "me@x";
  r.accept = "*/*";
  r.reference = "http://ref/";
  r.agent = "A";
  r.noCache = true;
  r.modifiedSince = 784111777;
  r.username = "Aladdin";
  r.password = "open sesame";
  r.viaProxy = true;
  r.proxyUsername = "p";
  r.proxyPassword = "q";
  r.cookie = "c=1";
  r.rangeBegin = "10";
  EXPECT_EQ(net::http::buildGetRequest(r),
            "GET / HTTP/1.0\r\nFrom: me@x\r\nAccept: */*\r\nReferer: http://ref/\r\n"
            "User-Agent: A\r\nHost: h\r\nPragma: no-cache\r\n"
            "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
            "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"
            "Proxy-Authorization: Basic cDpx\r\nCookie: c=1\r\nRange: bytes=10-\r\n\r\n");
  // Proxy credentials are only sent to a proxy.
  r.viaProxy = false;
  EXPECT_EQ(net::http::buildGetRequest(r).find("Proxy-Authorization"), std::string::npos);
  EXPECT_EQ(net::http::buildConnectRequest("h", "443", "", "", ""),
            "CONNECT h:443 HTTP/1.0\r\nHost: h:443\r\n\r\n");
}

}  // namespace
