#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QJsonObject>
#include <QProcess>
#include <QString>

#include "support/PrivateBus.h"

namespace purso::testing {

// fprintd as python-dbusmock plays it (fprintd_mock.py) on a private bus: one reader, whose calls
// are logged and whose news the test sends.
class FprintdMock {
public:
    static const QString kReaderPath;

    explicit FprintdMock(const PrivateBus& bus);
    FprintdMock(const FprintdMock&) = delete;
    FprintdMock& operator=(const FprintdMock&) = delete;
    ~FprintdMock();

    // Starts the mock with the template's parameters and waits until it owns its name; a test
    // calls it under ASSERT_NO_FATAL_FAILURE.
    void start(const QJsonObject& parameters = {});
    // Ends the service as a crash would.
    void kill();

    // The calls the reader received, in order, each as its name and its text arguments
    // ("Claim alice", "VerifyStart any", "Release").
    std::vector<std::string> readerCalls() const;
    // Runs the event loop until the reader received `call` (as readerCalls writes it) `times` times.
    bool waitForReaderCall(const std::string& call, long times = 1) const;
    // The reader reports on a verification.
    void sendVerifyStatus(const QString& result, bool done) const;

private:
    const PrivateBus& bus_;
    QProcess process_;
};

}  // namespace purso::testing
