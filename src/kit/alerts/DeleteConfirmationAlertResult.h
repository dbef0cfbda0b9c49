#pragma once

namespace purso {

enum class DeleteConfirmationAlertResult { delete_, cancel };

}  // namespace purso
