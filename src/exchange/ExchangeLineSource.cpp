#include "exchange/ExchangeLineSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace purso {

namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 16;

}  // namespace

std::expected<std::optional<std::string_view>, ExchangeLineSource::ReadFailure> TextLineSource::next() {
    if (done_) return std::nullopt;
    const auto end = text_.find('\n', position_);
    if (end == std::string_view::npos) {
        done_ = true;
        const auto line = text_.substr(position_);
        position_ = text_.size();
        return line;
    }
    const auto line = text_.substr(position_, end - position_);
    position_ = end + 1;
    return line;
}

std::optional<double> TextLineSource::fraction() const {
    return text_.empty() ? 1.0 : static_cast<double>(position_) / static_cast<double>(text_.size());
}

std::expected<std::optional<std::string_view>, ExchangeLineSource::ReadFailure> FileLineSource::next() {
    if (done_) return std::nullopt;
    for (std::size_t searched = start_;;) {
        const auto end = buffer_.find('\n', searched);
        if (end != std::string::npos) {
            if (end - start_ > maxLineLength_) return std::unexpected(ReadFailure{true, {}});
            const std::string_view line(buffer_.data() + start_, end - start_);
            consumed_ += end - start_ + 1;
            start_ = end + 1;
            return line;
        }
        if (buffer_.size() - start_ > maxLineLength_) return std::unexpected(ReadFailure{true, {}});
        if (endOfFile_) {
            done_ = true;
            const std::string_view line(buffer_.data() + start_, buffer_.size() - start_);
            consumed_ += line.size();
            start_ = buffer_.size();
            return line;
        }
        // Keep only the unfinished line, then read on after it.
        buffer_.erase(0, start_);
        start_ = 0;
        searched = buffer_.size();
        const std::size_t old = buffer_.size();
        buffer_.resize(old + kReadBlock);
        ssize_t n;
        do {
            n = ::read(fd_, buffer_.data() + old, kReadBlock);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            const std::error_code error(errno, std::generic_category());
            buffer_.resize(old);
            return std::unexpected(ReadFailure{false, error});
        }
        buffer_.resize(old + static_cast<std::size_t>(n));
        if (n == 0) endOfFile_ = true;
    }
}

std::optional<double> FileLineSource::fraction() const {
    if (!size_ || *size_ == 0) return std::nullopt;
    return std::min(1.0, static_cast<double>(consumed_) / static_cast<double>(*size_));
}

}  // namespace purso
