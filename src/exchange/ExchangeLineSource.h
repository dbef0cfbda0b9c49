#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/RegularFile.h"

namespace purso {

// How the lines of one source end, decided at the first line end: a line feed (a carriage return
// before it stays part of the line, as files with CR LF ends have always been read), or a lone
// carriage return (old Mac files), after which CR, CR LF and LF all end a line. A file whose lines
// end in line feeds may hold a lone carriage return inside a note; only the first line end decides.
enum class LineEnds { undecided, lineFeed, carriageReturn };

// Where the line that starts at `from` ends, and where the next one starts; nothing when the text
// must go on first to tell (no line end yet, or a carriage return at its end) and `atEnd` is false.
// At the end, the rest is the last line. Decides `ends` at the first line end.
struct LineBreak {
    std::size_t end;   // one past the line's last byte
    std::size_t next;  // the next line's first byte
};
std::optional<LineBreak> findLineBreak(std::string_view text, std::size_t from, LineEnds& ends, bool atEnd);

// The byte-order mark some editors put at the start of a UTF-8 text; no part of the first line.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Lines of an exchange file, read one at a time so that a file need not fit in memory. A line is
// what lies between line ends (see LineEnds); the text after the last line end is a line too
// (possibly empty). A byte-order mark at the start is dropped.
class ExchangeLineSource {
public:
    struct ReadFailure {
        bool lineTooLong = false;  // else the read itself failed (`error`)
        std::error_code error;
    };

    virtual ~ExchangeLineSource() = default;
    // The next line without its line feed; nothing after the last. The view holds until the next
    // call.
    virtual std::expected<std::optional<std::string_view>, ReadFailure> next() = 0;
    // How far the reading has come, from 0 to 1; nothing when the size is not known in advance.
    virtual std::optional<double> fraction() const = 0;
};

// Longest line an import reads (a line of an exchange file is well under 1 KiB; a long note can
// be more). A longer line fails the import rather than filling the memory.
inline constexpr std::size_t kMaxExchangeLineLength = std::size_t{1} << 20;

// Lines of a text already in memory.
class TextLineSource final : public ExchangeLineSource {
public:
    explicit TextLineSource(std::string_view text) : text_(text) {}
    std::expected<std::optional<std::string_view>, ReadFailure> next() override;
    std::optional<double> fraction() const override;

private:
    std::string_view text_;
    std::size_t position_ = 0;
    LineEnds ends_ = LineEnds::undecided;
    bool started_ = false;
    bool done_ = false;
};

// An open file descriptor (a regular file or a pipe), read in blocks; lines longer than
// `maxLineLength` fail. Does not own the descriptor.
class FileLineSource final : public ExchangeLineSource {
public:
    FileLineSource(int fd, std::optional<std::uint64_t> size, std::size_t maxLineLength = kMaxExchangeLineLength)
        : fd_(fd), size_(size), maxLineLength_(maxLineLength) {}
    std::expected<std::optional<std::string_view>, ReadFailure> next() override;
    std::optional<double> fraction() const override;

private:
    int fd_;
    std::optional<std::uint64_t> size_;
    std::size_t maxLineLength_;
    std::string buffer_;
    std::size_t start_ = 0;       // the next line's first byte in buffer_
    std::uint64_t consumed_ = 0;  // bytes handed out as lines, line ends and the mark included
    LineEnds ends_ = LineEnds::undecided;
    bool markChecked_ = false;
    bool endOfFile_ = false;
    bool done_ = false;
};

}  // namespace purso
