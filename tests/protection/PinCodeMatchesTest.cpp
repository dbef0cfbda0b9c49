#include <gtest/gtest.h>

#include "protection/PinCodeStorage.h"

namespace purso {
namespace {

TEST(PinCodeMatches, WhatIsNoVerifierMatchesNoPin) {
    const std::string valid =
        "$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
        "ZmFrZWZha2VmYWtlZmFrZWZha2VmYWtlZmFrZWZha2U";
    for (const std::string& verifier : {std::string{}, std::string{"1234"}, std::string{"$argon2id$"},
                                        std::string{"$argon2i$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaA"},
                                        valid + std::string(200, 'A'), valid + std::string(1, '\0') + "x"}) {
        SCOPED_TRACE(verifier);
        EXPECT_FALSE(pinCodeMatches(StoredPinCode{verifier, 4}, "1234"));
        EXPECT_FALSE(pinCodeMatches(StoredPinCode{verifier, 4}, ""));
    }
}

}  // namespace
}  // namespace purso
