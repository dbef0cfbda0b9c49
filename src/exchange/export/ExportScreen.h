#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "common/filters/CategoryPredicateScreen.h"
#include "exchange/ExportPipeline.h"
#include "model/Period.h"
#include "model/Summary.h"
#include "platform/FileSaveDialog.h"
#include "platform/MailComposer.h"
#include "reports/RecordRange.h"
#include "settings/SettingsStorage.h"
#include "storage/RecordFetchPredicate.h"

// The export screen: which period and categories an export covers, and the two ways the file
// leaves the application (by mail, or saved where the user chooses).
namespace purso::ExportScreen {

// The rows, in this order: period and categories in the first section, the two actions in the
// second.
enum class Item { period, categories, export_, saveAs };

// The screen's questions. The period and the category names are those stored for the export,
// read each time the screen is about to appear.
class DataSource : public virtual ReportPeriodPredicateGetter, public CategoryPredicateScreen::DataSource {
public:
    // The entries of a period type and (when given) of the categories of those names, at this
    // moment, matched as the saved filters are: names of no category are ignored, and a filter
    // that keeps every category (or a failed category read) is no filter.
    virtual RecordFetchPredicate predicate(const PeriodType& periodType,
                                           const std::optional<std::vector<std::string>>& categoryNames) = 0;
    // Income, expenses and total of the exported entries, for the mail's body.
    virtual Summary makeSummary(RecordRange records) = 0;
    // The name the exported file gets: the moment and this device.
    virtual std::string makeExportFilename() = 0;
    // Whether a mail can be handed to a mail program at all.
    virtual bool canSendMail() = 0;
};

// Runs the export of a predicate's entries for the screen (the store's query and the export
// service); progress and the completion arrive on the main queue, the completion once.
class ExportDelegate {
public:
    virtual ~ExportDelegate() = default;
    virtual void exportRecords(const RecordFetchPredicate& predicate, ExportPipeline::Progress progress,
                               ExportPipeline::Completion completion) = 0;
};

// What the screen hands on once the file is made.
class ActionDelegate {
public:
    virtual ~ActionDelegate() = default;
    // Hands the mail to the user's mail program; `failedLater` runs on the main queue when the
    // mail program says afterwards that it could not take it.
    virtual std::expected<void, MailComposer::Error> composeMail(const MailMessage& message,
                                                                  std::function<void()> failedLater) = 0;
    // Asks the user where to save the file; the completion runs once, on the main queue, with
    // nothing when the user cancelled.
    virtual void chooseExportDestination(std::string suggestedName, std::string mimeType,
                                         FileSaveDialog::Completion completion) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void periodRowChosen() = 0;
    virtual void categoriesRowChosen() = 0;
    // The screen left its stack (the user went back): the flow has ended.
    virtual void exportScreenDidLeave() = 0;
};

}  // namespace purso::ExportScreen
