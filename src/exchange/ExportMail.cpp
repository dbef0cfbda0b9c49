#include "exchange/ExportMail.h"

#include <memory>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "exchange/PursoAttachmentData.h"
#include "reports/SummaryService.h"
#include "text/LocalizedText.h"

namespace purso {

std::string exportMailBody(const std::vector<Record>& records, const SummaryService& summaryService,
                           const ActualFormatAmountStringFormatter& formatter) {
    const Summary summary = summaryService.makeSummary(records);
    auto line = [&](const char* key, double amount) {
        return localizedText("ReportFlow", key) + ": " + formatter.amountText(amount);
    };
    return line("income", summary.income) + "\n" + line("expenses", summary.expenses) + "\n" +
           line("total", summary.total) + "\n\n" +
           localizedFormat("Plurals", "records", {static_cast<std::int64_t>(records.size())});
}

MailMessage makeExportMail(std::string data, std::string filename, const std::vector<Record>& records,
                           const SummaryService& summaryService,
                           const ActualFormatAmountStringFormatter& formatter) {
    MailMessage mail;
    mail.subject = localizedText("OthersFlow", "backupMailSuject");
    mail.body = exportMailBody(records, summaryService, formatter);
    mail.attachments.push_back({std::make_shared<PursoAttachmentData>(std::move(data), std::move(filename)),
                                std::string(kExchangeFileMimeType)});
    return mail;
}

}  // namespace purso
