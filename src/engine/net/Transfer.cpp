#include "engine/net/Transfer.h"

// What a transfer reports into its request; its registration with the client is each platform's HttpClient's.

namespace engine {

void Transfer::SetProgress(float progress, std::size_t bytes) {
  request_.progress_ = progress;
  request_.bytes_ = bytes;
}

void Transfer::Succeed(std::string body) {
  request_.result_ = RequestResult::Succeeded;
  request_.body_ = std::move(body);
}

}  // namespace engine
