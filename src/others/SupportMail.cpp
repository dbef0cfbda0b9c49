/*
 * Writes the text that support mail carries about the device. supportMailBody puts blank space
 * before the result of deviceDescription, which in turn asks deviceModelName for a readable model.
 * The functions keep no state and return new strings, so the views passed in need to stay valid
 * only during the call.
 */
#include "others/SupportMail.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/LocalizedText.h"

namespace purso {

namespace {

using Name = std::pair<std::string_view, std::string_view>;

// The maker's published names, up to the iPhone X and the third iPad Pro. The identifiers of a
// phone simulator's host (i386, x86_64) are deliberately absent: here they name a real computer.
constexpr std::array kModelNames = {
    Name{"iPod1,1", "iPod touch"},
    Name{"iPod2,1", "iPod touch (2nd generation)"},
    Name{"iPod3,1", "iPod touch (3rd generation)"},
    Name{"iPod4,1", "iPod touch (4th generation)"},
    Name{"iPod5,1", "iPod touch (5th generation)"},
    Name{"iPod7,1", "iPod touch (6th generation)"},
    Name{"iPhone1,1", "iPhone"},
    Name{"iPhone1,2", "iPhone 3G"},
    Name{"iPhone2,1", "iPhone 3GS"},
    Name{"iPhone3,1", "iPhone 4"},
    Name{"iPhone3,2", "iPhone 4"},
    Name{"iPhone3,3", "iPhone 4"},
    Name{"iPhone4,1", "iPhone 4S"},
    Name{"iPhone5,1", "iPhone 5"},
    Name{"iPhone5,2", "iPhone 5"},
    Name{"iPhone5,3", "iPhone 5c"},
    Name{"iPhone5,4", "iPhone 5c"},
    Name{"iPhone6,1", "iPhone 5s"},
    Name{"iPhone6,2", "iPhone 5s"},
    Name{"iPhone7,1", "iPhone 6 Plus"},
    Name{"iPhone7,2", "iPhone 6"},
    Name{"iPhone8,1", "iPhone 6s"},
    Name{"iPhone8,2", "iPhone 6s Plus"},
    Name{"iPhone8,4", "iPhone SE"},
    Name{"iPhone9,1", "iPhone 7"},
    Name{"iPhone9,2", "iPhone 7 Plus"},
    Name{"iPhone9,3", "iPhone 7"},
    Name{"iPhone9,4", "iPhone 7 Plus"},
    Name{"iPhone10,1", "iPhone 8"},
    Name{"iPhone10,2", "iPhone 8 Plus"},
    Name{"iPhone10,3", "iPhone X"},
    Name{"iPhone10,4", "iPhone 8"},
    Name{"iPhone10,5", "iPhone 8 Plus"},
    Name{"iPhone10,6", "iPhone X"},
    Name{"iPad1,1", "iPad"},
    Name{"iPad2,1", "iPad 2"},
    Name{"iPad2,2", "iPad 2"},
    Name{"iPad2,3", "iPad 2"},
    Name{"iPad2,4", "iPad 2"},
    Name{"iPad3,1", "iPad (3rd generation)"},
    Name{"iPad3,2", "iPad (3rd generation)"},
    Name{"iPad3,3", "iPad (3rd generation)"},
    Name{"iPad3,4", "iPad (4th generation)"},
    Name{"iPad3,5", "iPad (4th generation)"},
    Name{"iPad3,6", "iPad (4th generation)"},
    Name{"iPad6,11", "iPad (5th generation)"},
    Name{"iPad6,12", "iPad (5th generation)"},
    Name{"iPad7,5", "iPad (6th generation)"},
    Name{"iPad7,6", "iPad (6th generation)"},
    Name{"iPad4,1", "iPad Air"},
    Name{"iPad4,2", "iPad Air"},
    Name{"iPad4,3", "iPad Air"},
    Name{"iPad5,3", "iPad Air 2"},
    Name{"iPad5,4", "iPad Air 2"},
    Name{"iPad2,5", "iPad mini"},
    Name{"iPad2,6", "iPad mini"},
    Name{"iPad2,7", "iPad mini"},
    Name{"iPad4,4", "iPad mini 2"},
    Name{"iPad4,5", "iPad mini 2"},
    Name{"iPad4,6", "iPad mini 2"},
    Name{"iPad4,7", "iPad mini 3"},
    Name{"iPad4,8", "iPad mini 3"},
    Name{"iPad4,9", "iPad mini 3"},
    Name{"iPad5,1", "iPad mini 4"},
    Name{"iPad5,2", "iPad mini 4"},
    Name{"iPad6,3", "iPad Pro (9.7-inch)"},
    Name{"iPad6,4", "iPad Pro (9.7-inch)"},
    Name{"iPad6,7", "iPad Pro (12.9-inch)"},
    Name{"iPad6,8", "iPad Pro (12.9-inch)"},
    Name{"iPad7,1", "iPad Pro (12.9-inch) (2nd generation)"},
    Name{"iPad7,2", "iPad Pro (12.9-inch) (2nd generation)"},
    Name{"iPad7,3", "iPad Pro (10.5-inch)"},
    Name{"iPad7,4", "iPad Pro (10.5-inch)"},
    Name{"iPad8,1", "iPad Pro (11-inch)"},
    Name{"iPad8,2", "iPad Pro (11-inch)"},
    Name{"iPad8,3", "iPad Pro (11-inch)"},
    Name{"iPad8,4", "iPad Pro (11-inch)"},
    Name{"iPad8,5", "iPad Pro (12.9-inch) (3rd generation)"},
    Name{"iPad8,6", "iPad Pro (12.9-inch) (3rd generation)"},
    Name{"iPad8,7", "iPad Pro (12.9-inch) (3rd generation)"},
    Name{"iPad8,8", "iPad Pro (12.9-inch) (3rd generation)"},
    Name{"AppleTV2,1", "Apple TV (2nd generation)"},
    Name{"AppleTV3,1", "Apple TV (3rd generation)"},
    Name{"AppleTV3,2", "Apple TV (3rd generation)"},
    Name{"AppleTV5,3", "Apple TV HD"},
    Name{"AppleTV6,2", "Apple TV 4K"},
};

}  // namespace

// Looks the identifier up in kModelNames from front to back. Several identifiers may share a name,
// as iPhone10,1 and iPhone10,4 both give "iPhone 8", so the name cannot be turned back into an
// identifier.
std::string deviceModelName(std::string_view modelIdentifier) {
    // The projection compares the first half of each pair, and the whole text must match,
    // including case: "iPhone10" alone finds nothing, although longer entries begin with it.
    const auto found = std::ranges::find(kModelNames, modelIdentifier, &Name::first);
    // An unknown identifier is returned as it came, so a model newer than the table still reaches
    // support in its raw form. Both choices are views, and the string copies the chosen one, which
    // leaves the caller independent of the argument's buffer.
    return std::string(found == kModelNames.end() ? modelIdentifier : found->second);
}

// Joins the parts in a fixed order: version, model, operating system. With no version, "iPad6,11"
// and "Linux" the result is "iPad (5th generation), Linux".
std::string deviceDescription(const std::optional<std::string>& applicationVersion,
                              std::string_view modelIdentifier, std::string_view operatingSystem) {
    std::string description;
    // A missing version and an empty one are treated alike. The separator is added inside this
    // branch, so a description without a version does not begin with a comma.
    if (applicationVersion && !applicationVersion->empty())
        description = localizedFormat("OthersFlow", "version", {*applicationVersion}) + ", ";
    // From here on the parts are appended without a check, so the separator after the model is
    // written whatever the model and system texts hold.
    description += deviceModelName(modelIdentifier);
    description += ", ";
    description += operatingSystem;
    return description;
}

// The description's language follows the localized version format; the model and system texts are
// inserted untranslated.
std::string supportMailBody(const std::optional<std::string>& applicationVersion,
                            std::string_view modelIdentifier, std::string_view operatingSystem) {
    // The line breaks come first so that the device text ends up below what the user types. For
    // "iPhone10,3" and "Linux" without a version, the body is three line breaks followed by
    // "iPhone X, Linux".
    return "\n\n\n" + deviceDescription(applicationVersion, modelIdentifier, operatingSystem);
}

}  // namespace purso
