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

std::optional<LineBreak> findLineBreak(std::string_view text, std::size_t from, LineEnds& ends, bool atEnd) {
    const auto found = ends == LineEnds::lineFeed ? text.find('\n', from) : text.find_first_of("\r\n", from);
    if (found == std::string_view::npos) {
        if (!atEnd) return std::nullopt;
        return LineBreak{text.size(), text.size()};
    }
    if (text[found] == '\n') {
        if (ends == LineEnds::undecided) ends = LineEnds::lineFeed;
        return LineBreak{found, found + 1};
    }
    // A carriage return: whether a line feed follows tells CR LF from a lone CR.
    if (found + 1 == text.size() && !atEnd) return std::nullopt;
    const bool lineFeedNext = found + 1 < text.size() && text[found + 1] == '\n';
    if (ends == LineEnds::undecided) {
        if (lineFeedNext) {
            ends = LineEnds::lineFeed;
            return LineBreak{found + 1, found + 2};
        }
        ends = LineEnds::carriageReturn;
    }
    return LineBreak{found, found + (lineFeedNext ? 2 : 1)};
}

std::expected<std::optional<std::string_view>, ExchangeLineSource::ReadFailure> TextLineSource::next() {
    if (done_) return std::nullopt;
    if (!started_) {
        started_ = true;
        if (text_.starts_with(kUtf8ByteOrderMark)) position_ = kUtf8ByteOrderMark.size();
    }
    const auto lineBreak = *findLineBreak(text_, position_, ends_, true);
    const auto line = text_.substr(position_, lineBreak.end - position_);
    // Without a line end the rest was the last line.
    if (lineBreak.end == text_.size()) done_ = true;
    position_ = lineBreak.next;
    return line;
}

std::optional<double> TextLineSource::fraction() const {
    return text_.empty() ? 1.0 : static_cast<double>(position_) / static_cast<double>(text_.size());
}

std::expected<std::optional<std::string_view>, ExchangeLineSource::ReadFailure> FileLineSource::next() {
    if (done_) return std::nullopt;
    for (std::size_t searched = start_;;) {
        if (!markChecked_ && (buffer_.size() - start_ >= kUtf8ByteOrderMark.size() || endOfFile_)) {
            markChecked_ = true;
            if (std::string_view(buffer_).substr(start_).starts_with(kUtf8ByteOrderMark)) {
                start_ += kUtf8ByteOrderMark.size();
                consumed_ += kUtf8ByteOrderMark.size();
                searched = start_;
            }
        }
        if (markChecked_) {
            if (const auto lineBreak = findLineBreak(buffer_, searched, ends_, endOfFile_)) {
                if (lineBreak->end - start_ > maxLineLength_) return std::unexpected(ReadFailure{true, {}});
                const std::string_view line(buffer_.data() + start_, lineBreak->end - start_);
                if (lineBreak->end == buffer_.size()) done_ = true;  // the last line, without a line end
                consumed_ += lineBreak->next - start_;
                start_ = lineBreak->next;
                return line;
            }
        }
        if (buffer_.size() - start_ > maxLineLength_) return std::unexpected(ReadFailure{true, {}});
        // Keep only the unfinished line, then read on after it; its last byte is looked at again
        // (a carriage return whose next byte was not read yet).
        buffer_.erase(0, start_);
        start_ = 0;
        searched = buffer_.empty() ? 0 : buffer_.size() - 1;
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
