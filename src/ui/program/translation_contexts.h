#pragma once

#include <array>
#include <string_view>

namespace ui {

// The catalogue's contexts. A text is marked with QT_TRANSLATE_NOOP and its context written out,
// which is what lupdate reads; it is translated with one of these constants, and a test holds the
// contexts lupdate finds in the sources to exactly these, so that a mistyped one cannot keep a
// text from its translation.
inline constexpr char kMessageContext[] = "Message";  // the message boxes' words
inline constexpr char kForm1Context[] = "Form1";      // the form's own words and its lists' entries
inline constexpr char kOverlayContext[] = "Overlay";  // the overlay area
inline constexpr char kProfileContext[] = "Profile";  // the profiles' words
inline constexpr char kCalibrationContext[] = "Calibration";  // the wheel's calibration dialog
inline constexpr char kSearchContext[] = "Search";            // the search for the unit's port

inline constexpr std::array<std::string_view, 6> kTranslationContexts{
    kMessageContext, kForm1Context,       kOverlayContext,
    kProfileContext, kCalibrationContext, kSearchContext};

}  // namespace ui
