#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Record.h"
#include "platform/MailComposer.h"

namespace purso {

class ActualFormatAmountStringFormatter;
class SummaryService;

// Mail programs that know Purso open the attachment with it.
inline constexpr std::string_view kExchangeFileMimeType = "application/purso";

// Income, expenses and total of the exported entries in the user's amount format, an empty line,
// and how many entries there are.
std::string exportMailBody(const std::vector<Record>& records, const SummaryService& summaryService,
                           const ActualFormatAmountStringFormatter& formatter);

// The mail of an export: no recipients, the subject, the body, the file as the one attachment.
MailMessage makeExportMail(std::string data, std::string filename, const std::vector<Record>& records,
                           const SummaryService& summaryService,
                           const ActualFormatAmountStringFormatter& formatter);

}  // namespace purso
