#include "overview/stopping_files.h"

namespace beatloom {
namespace {

class StoppingStream : public Forwarding<Stream> {
 public:
  StoppingStream(std::unique_ptr<Stream> file, std::stop_token stop) : Forwarding(std::move(file)), stop_(std::move(stop)) {}

  std::size_t Read(std::span<std::byte> into) override {
    if (stop_.stop_requested()) throw ReadingStopped();
    return inner_->Read(into);
  }

 private:
  std::stop_token stop_;
};

}  // namespace

std::unique_ptr<Stream> StoppingFiles::OpenRead(const std::string& name) {
  return std::make_unique<StoppingStream>(files_.OpenRead(name), stop_);
}

}  // namespace beatloom
