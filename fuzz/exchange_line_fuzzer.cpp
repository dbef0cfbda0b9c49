// The exchange line parser: any bytes as one line of an exchange file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "FuzzCheck.h"
#include "exchange/CsvExportImportDataConverter.h"

using namespace purso;
using fuzzing::require;

namespace {

// A name the line format carries unchanged: none of the characters it substitutes or splits on.
std::string plainName(FuzzedDataProvider& input) {
    std::string name = input.ConsumeRandomLengthString(24);
    for (char& c : name)
        if (c == ',' || c == '"' || c == '\n' || c == ';' || c == '\'' || c == '\r') c = '_';
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CsvExportImportDataConverter converter;
    const std::string_view line(reinterpret_cast<const char*>(data), size);

    // Whatever the line, an entry read from it is one the store can keep and an export can write,
    // and what the export writes reads back as the same line.
    if (const auto parsed = converter.parseLine(line)) {
        require(std::isfinite(parsed->amount), "a read amount is finite");
        require(std::isfinite(parsed->date), "a read date is finite");
        const std::string written = converter.makeLine(*parsed);
        const auto reread = converter.parseLine(written);
        require(reread.has_value(), "a written entry reads back");
        require(converter.makeLine(*reread) == written, "writing what was read again changes nothing");
    }

    // An entry with plain names, a whole-cent amount and a whole-second date survives the round
    // trip exactly.
    FuzzedDataProvider input(data, size);
    const auto cents = input.ConsumeIntegralInRange<std::int64_t>(-(std::int64_t{1} << 53), std::int64_t{1} << 53);
    // 0001-01-01 to 9999-12-31, in seconds from 2001-01-01.
    const auto seconds = input.ConsumeIntegralInRange<std::int64_t>(-63113904000, 252423993599);
    PlainRecordData record;
    record.amount = static_cast<double>(cents) / 100.0;
    record.date = static_cast<double>(seconds);
    record.category = plainName(input);
    if (input.ConsumeBool()) record.subcategory = plainName(input);
    if (input.ConsumeBool()) record.note = plainName(input);
    if (record.subcategory == "(null)" || record.note == "(null)") return 0;
    const auto back = converter.parseLine(converter.makeLine(record));
    require(back.has_value(), "a written entry reads back");
    require(*back == record, "an entry with plain names survives the exchange line");
    return 0;
}
