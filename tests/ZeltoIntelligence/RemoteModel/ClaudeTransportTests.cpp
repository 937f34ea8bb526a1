#include "ZeltoIntelligence/RemoteModel/ClaudeTransport.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "ZeltoIntelligence/RemoteModel/ClaudeAPIError.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeExecutor.hpp"
#include "ZeltoIntelligence/Support/MessageService.hpp"
#include "ZeltoIntelligence/Support/RemoteModelFixtures.hpp"

namespace zelto {
namespace claudeTransportTests {

using nlohmann::json;
using namespace zelto::testing;

ClaudeTransport::Request postTo(const std::string& url) {
  ClaudeTransport::Request request;
  request.url = url;
  request.headers = {{"content-type", "application/json"}};
  request.body = "{}";
  return request;
}

TEST(ClaudeTransportTests, ServerWithAnUntrustedCertificateIsRefusedBeforeTheRequestLeaves) {
  const TemporaryFolder folder;
  const TestCertificate certificate = TestCertificate::make(folder.path());
  MessageService service(json::array({serviceReply(json::array({textBlock("ok")}))}), certificate);
  const LanguageModelRequest request = requestWith({Transcript::Prompt{{text("Un bac")}}});

  ClaudeExecutor untrusting(remoteConfiguration(service.url("https")));
  LanguageModelChannel refused;
  try {
    untrusting.respond(request, refused);
    ADD_FAILURE() << "the turn succeeded";
  } catch (const ClaudeAPIError& error) {
    EXPECT_EQ(error.errorCase(), ClaudeAPIError::Case::network) << error.description();
  }
  EXPECT_TRUE(service.requests().empty());

  ClaudeExecutor trusting(ClaudeConfiguration("sk-test", "claude-test", service.url("https"), applicationCeiling,
                                              ClaudeTransport::trusting(certificate.certificate)));
  LanguageModelChannel answered;
  trusting.respond(request, answered);
  EXPECT_EQ(answered.text(), "ok");
  EXPECT_EQ(service.requests().size(), 1u);
}

TEST(ClaudeTransportTests, RepliesOverTheSizeLimitAreRefusedWhetherAnnouncedOrNot) {
  constexpr int nineMebibytes = 9 << 20;
  MessageService service(json::array({{{"status", 200}, {"filler", nineMebibytes}},
                                      {{"status", 200}, {"filler", nineMebibytes}, {"omitLength", true}}}));
  for (const char* reply : {"with a content length", "until the connection closes"}) {
    SCOPED_TRACE(reply);
    try {
      ClaudeTransport::shared()->send(postTo(service.url()));
      ADD_FAILURE() << "the reply was accepted";
    } catch (const ClaudeAPIError& error) {
      EXPECT_EQ(error, ClaudeAPIError::invalidResponse("réponse de plus de 8 Mio"));
    }
  }
}

TEST(ClaudeTransportTests, ReplyJustUnderTheLimitArrivesWhole) {
  constexpr int size = (8 << 20) - 4096;  // leaves room for the headers
  MessageService service(json::array({{{"status", 200}, {"filler", size}, {"omitLength", true}}}));
  const ClaudeTransport::Response response = ClaudeTransport::shared()->send(postTo(service.url()));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body.size(), static_cast<std::size_t>(size));
}

TEST(ClaudeTransportTests, PlainHTTPIsRefusedOutsideTheLoopback) {
  ClaudeTransport::Request request = postTo("http://192.0.2.1:9/v1/messages");
  request.timeout = std::chrono::seconds(5);  // should the refusal fail, the test still ends
  try {
    ClaudeTransport::shared()->send(request);
    ADD_FAILURE() << "the request was sent";
  } catch (const ClaudeTransport::NetworkError& error) {
    EXPECT_NE(std::string(error.what()).find("Unsupported protocol"), std::string::npos) << error.what();
  }
}

TEST(ClaudeTransportTests, OnlyHostsOfThisMachineCountAsLoopback) {
  const struct {
    const char* url;
    bool loopback;
  } cases[] = {
      {"http://127.0.0.1:8080/v1/messages", true},
      {"https://127.0.0.1/v1/messages", true},
      {"http://127.1.2.3:9/v1/messages", true},
      {"http://localhost:8080/v1/messages", true},
      {"HTTP://LOCALHOST/v1/messages", true},
      {"http://[::1]:8080/v1/messages", true},
      {"https://api.anthropic.com/v1/messages", false},
      {"http://192.0.2.1/v1/messages", false},
      {"http://128.0.0.1/v1/messages", false},
      {"http://127.evil.com/v1/messages", false},
      {"http://127.0.0.1.evil.com/v1/messages", false},
      {"http://localhost.evil.com/v1/messages", false},
      {"http://127.0.0.1@evil.com/v1/messages", false},
      {"http://localhost:80@evil.com/v1/messages", false},
      {"http://[::2]/v1/messages", false},
      {"ftp://127.0.0.1/v1/messages", false},
      {"file:///etc/passwd", false},
      {"127.0.0.1:8080/v1/messages", false},
      {"", false},
      {"not a url", false},
      {"http://", false},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(isLoopbackURL(testCase.url), testCase.loopback) << testCase.url;
  }
}

TEST(ClaudeTransportTests, ARefusedConnectionSaysSo) {
  try {
    ClaudeTransport::shared()->send(postTo("http://127.0.0.1:" + std::to_string(closedPort()) + "/v1/messages"));
    ADD_FAILURE() << "the request was sent";
  } catch (const TransportError& error) {
    EXPECT_EQ(error.code(), TransportError::Code::cannotConnect) << error.what();
  }
}

TEST(ClaudeTransportTests, HeaderWithALineBreakIsNeverSent) {
  MessageService service(json::array({serviceReply(json::array())}));
  ClaudeTransport::Request request = postTo(service.url());
  request.headers.emplace_back("x-api-key", "sk\r\nX-Evil: 1");
  try {
    ClaudeTransport::shared()->send(request);
    ADD_FAILURE() << "the request was sent";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()).find("sk"), std::string::npos) << "the value may be a secret";
  }
  EXPECT_TRUE(service.requests().empty());
}

TEST(ClaudeTransportTests, HeadersAreFoundWhateverTheirCase) {
  MessageService service(json::array({{{"status", 429}, {"headers", json::array({{"Retry-After", "30"}})}}}));
  const ClaudeTransport::Response response = ClaudeTransport::shared()->send(postTo(service.url()));
  EXPECT_EQ(response.status, 429);
  ASSERT_NE(response.header("retry-after"), nullptr);
  EXPECT_EQ(*response.header("RETRY-AFTER"), "30");
  EXPECT_EQ(response.header("x-absent"), nullptr);
}

}  // namespace claudeTransportTests
}  // namespace zelto
