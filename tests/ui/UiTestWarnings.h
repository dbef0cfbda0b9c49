#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <QString>

namespace purso::testing {

// Qt's warnings since the last take: a QML binding loop, an undefined property, a failed load.
inline std::mutex& qtWarningsMutex() {
    static std::mutex mutex;
    return mutex;
}

inline std::vector<std::string>& qtWarnings() {
    static std::vector<std::string> warnings;
    return warnings;
}

inline void recordQtWarning(const QString& message) {
    std::lock_guard lock(qtWarningsMutex());
    qtWarnings().push_back(message.toStdString());
}

inline std::vector<std::string> takeQtWarnings() {
    std::lock_guard lock(qtWarningsMutex());
    return std::exchange(qtWarnings(), {});
}

}  // namespace purso::testing
