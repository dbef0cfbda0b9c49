// Fingerprint unlock against fprintd as python-dbusmock plays it on a private bus: what the unlock
// screen is offered, what a check answers, and that the reader always goes back to fprintd.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QJsonArray>
#include <QTest>
#include <QThread>

#include "PrivateFprintd.h"
#include "ui/fprintd/FprintdBiometricAuthService.h"

namespace purso::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using purso::testing::FprintdMock;
using purso::testing::kGenerousWaitMs;
using purso::testing::PrivateBus;
using Result = BiometricAuthService::Result;

const QString kUser = QStringLiteral("alice");

// Every answer a check gives, whether one came off the main thread, and the check's handle,
// which ends the check when it goes.
struct Answers {
    std::vector<Result> results;
    bool offMainThread = false;
    BiometryCheck check;

    BiometricAuthService::Completion completion() {
        return [this](Result result) {
            if (QThread::currentThread() != QCoreApplication::instance()->thread()) offMainThread = true;
            results.push_back(std::move(result));
        };
    }
    bool wait() {
        return QTest::qWaitFor([this] { return !results.empty(); }, kGenerousWaitMs);
    }
    // The one answer, once it came.
    Result only() const {
        EXPECT_EQ(results.size(), 1u);
        EXPECT_FALSE(offMainThread);
        return results.empty() ? Result{} : results.front();
    }
};

class FprintdTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(bus_.start()); }

    FprintdBiometricAuthService& service(FprintdTimings timings = {}) {
        if (!service_) service_ = std::make_unique<FprintdBiometricAuthService>(bus_.connection(), kUser, timings);
        return *service_;
    }

    // Starts a check and waits until the reader verifies for it.
    void startVerifying(Answers& answers) {
        const long verifications = std::ranges::count(fprintd_.readerCalls(), "VerifyStart any");
        answers.check = service().authenticate(answers.completion());
        ASSERT_TRUE(fprintd_.waitForReaderCall("VerifyStart any", verifications + 1))
            << "the check never started verifying";
    }

    PrivateBus bus_;
    FprintdMock fprintd_{bus_};
    std::unique_ptr<FprintdBiometricAuthService> service_;
};

// What the unlock screen is offered.
struct Availability {
    const char* name;
    std::optional<QJsonObject> fprintd;  // nothing: no service on the bus
    BiometryType expected;
};

void PrintTo(const Availability& c, std::ostream* os) { *os << c.name; }

class FprintdAvailabilityTest : public FprintdTest, public ::testing::WithParamInterface<Availability> {};

TEST_P(FprintdAvailabilityTest, OffersFingerprintOnlyForAReaderWithTheUsersFinger) {
    if (GetParam().fprintd) {
        ASSERT_NO_FATAL_FAILURE(fprintd_.start(*GetParam().fprintd));
    }
    EXPECT_EQ(service().availableBiometryType(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fprintd, FprintdAvailabilityTest,
    ::testing::Values(
        Availability{"NoService", std::nullopt, BiometryType::none},
        Availability{"ReaderAndFinger", QJsonObject{}, BiometryType::fingerprint},
        Availability{"NoReader", QJsonObject{{"reader", false}}, BiometryType::none},
        Availability{"NoFingerEnrolled", QJsonObject{{"enrolled", QJsonArray{}}}, BiometryType::none},
        Availability{"AnotherUsersFinger", QJsonObject{{"user", "bob"}}, BiometryType::none}),
    [](const auto& info) { return std::string(info.param.name); });

// A verification that runs and ends with the reader's news.
struct Verification {
    const char* name;
    std::vector<std::pair<QString, bool>> news;  // VerifyStatus (result, done), in order
    bool succeeds;
    const char* reason;  // part of the failure's reason
};

void PrintTo(const Verification& c, std::ostream* os) { *os << c.name; }

class FprintdVerificationTest : public FprintdTest, public ::testing::WithParamInterface<Verification> {};

TEST_P(FprintdVerificationTest, OnlyAMatchUnlocksAndTheReaderIsAlwaysGivenBack) {
    ASSERT_NO_FATAL_FAILURE(fprintd_.start());
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(startVerifying(answers));
    for (const auto& [result, done] : GetParam().news) fprintd_.sendVerifyStatus(result, done);
    ASSERT_TRUE(answers.wait());

    const Result result = answers.only();
    EXPECT_EQ(result.succeeded, GetParam().succeeds);
    EXPECT_THAT(result.error, HasSubstr(GetParam().reason));
    EXPECT_THAT(fprintd_.readerCalls(), ElementsAre("Claim alice", "VerifyStart any", "VerifyStop", "Release"));
}

INSTANTIATE_TEST_SUITE_P(
    Fprintd, FprintdVerificationTest,
    ::testing::Values(
        Verification{"Match", {{"verify-match", true}}, true, ""},
        Verification{"NoMatch", {{"verify-no-match", true}}, false, "does not match"},
        Verification{"ReaderDisconnected", {{"verify-disconnected", true}}, false, "disconnected"},
        Verification{"ReaderFailed", {{"verify-unknown-error", true}}, false, "failed"},
        Verification{"RetriedThenMatched", {{"verify-retry-scan", false}, {"verify-match", true}}, true, ""},
        Verification{"FingerUnreadable", {{"verify-swipe-too-short", true}}, false, "could not be read"}),
    [](const auto& info) { return std::string(info.param.name); });

// A check that fails before anything is verified.
struct EarlyFailure {
    const char* name;
    std::optional<QJsonObject> fprintd;  // nothing: no service on the bus
    std::optional<std::vector<std::string>> readerCalls;  // nothing: there is no reader
};

void PrintTo(const EarlyFailure& c, std::ostream* os) { *os << c.name; }

class FprintdEarlyFailureTest : public FprintdTest, public ::testing::WithParamInterface<EarlyFailure> {};

TEST_P(FprintdEarlyFailureTest, FailsWithAReasonAndLeavesTheReaderUnclaimed) {
    if (GetParam().fprintd) {
        ASSERT_NO_FATAL_FAILURE(fprintd_.start(*GetParam().fprintd));
    }
    Answers answers;
    answers.check = service().authenticate(answers.completion());
    ASSERT_TRUE(answers.wait());

    const Result result = answers.only();
    EXPECT_FALSE(result.succeeded);
    EXPECT_FALSE(result.error.empty());
    if (GetParam().readerCalls) {
        EXPECT_EQ(fprintd_.readerCalls(), *GetParam().readerCalls);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fprintd, FprintdEarlyFailureTest,
    ::testing::Values(
        EarlyFailure{"NoService", std::nullopt, std::nullopt},
        EarlyFailure{"NoReader", QJsonObject{{"reader", false}}, std::nullopt},
        EarlyFailure{"ClaimRefused", QJsonObject{{"claim_error", "net.reactivated.Fprint.Error.AlreadyInUse"}},
                     std::vector<std::string>{"Claim alice"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FprintdWithoutBus, OffersNothingAndFailsTheCheck) {
    // As on a machine without a system bus.
    const QString name = QStringLiteral("purso-fprintd-test-no-bus");
    {
        FprintdBiometricAuthService service(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name), kUser);
        EXPECT_EQ(service.availableBiometryType(), BiometryType::none);
        Answers answers;
        answers.check = service.authenticate(answers.completion());
        ASSERT_TRUE(answers.wait());
        EXPECT_FALSE(answers.only().succeeded);
    }
    QDBusConnection::disconnectFromBus(name);
}

TEST_F(FprintdTest, ASecondCheckWhileOneRunsFailsAtOnceAndTheFirstGoesOn) {
    ASSERT_NO_FATAL_FAILURE(fprintd_.start());
    Answers first;
    ASSERT_NO_FATAL_FAILURE(startVerifying(first));
    Answers second;
    second.check = service().authenticate(second.completion());
    ASSERT_TRUE(second.wait());
    EXPECT_FALSE(second.only().succeeded);
    EXPECT_THAT(first.results, IsEmpty());

    fprintd_.sendVerifyStatus(QStringLiteral("verify-match"), true);
    ASSERT_TRUE(first.wait());
    EXPECT_TRUE(first.only().succeeded);
    EXPECT_THAT(fprintd_.readerCalls(), ElementsAre("Claim alice", "VerifyStart any", "VerifyStop", "Release"));
}

TEST_F(FprintdTest, TheServiceStoppingDuringAVerificationFailsTheCheck) {
    ASSERT_NO_FATAL_FAILURE(fprintd_.start());
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(startVerifying(answers));
    fprintd_.kill();
    ASSERT_TRUE(answers.wait());
    EXPECT_THAT(answers.only().error, HasSubstr("stopped"));
}

TEST_F(FprintdTest, NoFingerWithinTheTimeLimitFailsAndGivesTheReaderBack) {
    ASSERT_NO_FATAL_FAILURE(fprintd_.start());
    service({.fingerTimeLimitMs = 50});
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(startVerifying(answers));
    ASSERT_TRUE(answers.wait());
    EXPECT_FALSE(answers.only().succeeded);
    EXPECT_THAT(fprintd_.readerCalls(), ElementsAre("Claim alice", "VerifyStart any", "VerifyStop", "Release"));
}

TEST_F(FprintdTest, CancelEndsTheCheckGivesTheReaderBackAndAllowsTheNext) {
    ASSERT_NO_FATAL_FAILURE(fprintd_.start());
    Answers cancelled;
    ASSERT_NO_FATAL_FAILURE(startVerifying(cancelled));
    service().cancel();
    ASSERT_TRUE(cancelled.wait());
    EXPECT_THAT(cancelled.only().error, HasSubstr("cancelled"));
    EXPECT_THAT(fprintd_.readerCalls(), ElementsAre("Claim alice", "VerifyStart any", "VerifyStop", "Release"));

    Answers next;
    ASSERT_NO_FATAL_FAILURE(startVerifying(next));
    fprintd_.sendVerifyStatus(QStringLiteral("verify-match"), true);
    ASSERT_TRUE(next.wait());
    EXPECT_TRUE(next.only().succeeded);
}

// The unlock screen that asked has left: within the poll deadline (well under the finger time
// limit) the reader is given back, and nothing is answered.
TEST_F(FprintdTest, EndingACheckStopsTheVerificationAndReleasesTheReaderAtOnce) {
    ASSERT_NO_FATAL_FAILURE(fprintd_.start());
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(startVerifying(answers));
    answers.check.end();
    ASSERT_TRUE(fprintd_.waitForReaderCall("Release"));
    EXPECT_THAT(fprintd_.readerCalls(), ElementsAre("Claim alice", "VerifyStart any", "VerifyStop", "Release"));
    EXPECT_THAT(answers.results, IsEmpty());
}

// Two unlock screens in turn (another tab's comes on screen): the second check waits for the
// reader the first gives back, and a finger read for the first after it ended reaches nobody.
TEST_F(FprintdTest, TheNextScreensCheckGetsTheReaderAndTheEndedOnesMatchIsLost) {
    ASSERT_NO_FATAL_FAILURE(fprintd_.start());
    Answers first;
    ASSERT_NO_FATAL_FAILURE(startVerifying(first));
    first.check.end();
    fprintd_.sendVerifyStatus(QStringLiteral("verify-match"), true);
    Answers second;
    second.check = service().authenticate(second.completion());
    ASSERT_TRUE(fprintd_.waitForReaderCall("VerifyStart any", 2));
    EXPECT_THAT(fprintd_.readerCalls(), ElementsAre("Claim alice", "VerifyStart any", "VerifyStop", "Release",
                                                    "Claim alice", "VerifyStart any"));
    EXPECT_THAT(second.results, IsEmpty()) << "the match was for the check that ended";

    fprintd_.sendVerifyStatus(QStringLiteral("verify-match"), true);
    ASSERT_TRUE(second.wait());
    EXPECT_TRUE(second.only().succeeded);
    EXPECT_THAT(first.results, IsEmpty());
    EXPECT_THAT(fprintd_.readerCalls(), ElementsAre("Claim alice", "VerifyStart any", "VerifyStop", "Release",
                                                    "Claim alice", "VerifyStart any", "VerifyStop", "Release"));
}

TEST_F(FprintdTest, ACheckEndedBeforeTheReaderIsClaimedNeverClaimsItNorAnswers) {
    ASSERT_NO_FATAL_FAILURE(fprintd_.start());
    Answers ended;
    ended.check = service().authenticate(ended.completion());
    ended.check.end();
    Answers next;
    ASSERT_NO_FATAL_FAILURE(startVerifying(next));
    EXPECT_THAT(fprintd_.readerCalls(), ElementsAre("Claim alice", "VerifyStart any"));
    EXPECT_THAT(ended.results, IsEmpty());
    next.check.end();
    ASSERT_TRUE(fprintd_.waitForReaderCall("Release"));
    EXPECT_THAT(next.results, IsEmpty());
}

TEST_F(FprintdTest, ACheckStillRunningWhenTheObjectGoesGivesTheReaderBackAndNeverAnswers) {
    ASSERT_NO_FATAL_FAILURE(fprintd_.start());
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(startVerifying(answers));
    service_.reset();
    ASSERT_TRUE(fprintd_.waitForReaderCall("Release"));
    EXPECT_THAT(fprintd_.readerCalls(), ElementsAre("Claim alice", "VerifyStart any", "VerifyStop", "Release"));
    EXPECT_THAT(answers.results, IsEmpty());
}

TEST_F(FprintdTest, CancelBeforeTheReaderIsClaimedNeverClaimsIt) {
    ASSERT_NO_FATAL_FAILURE(fprintd_.start());
    Answers answers;
    answers.check = service().authenticate(answers.completion());
    service().cancel();
    ASSERT_TRUE(answers.wait());
    EXPECT_THAT(answers.only().error, HasSubstr("cancelled"));
    EXPECT_THAT(fprintd_.readerCalls(), IsEmpty());
}

}  // namespace
}  // namespace purso::ui
