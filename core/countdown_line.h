#pragma once

// The signed line under the big digits: "-" while time is left, "+" once the target has passed and
// a space exactly at it, then minutes and seconds of the distance, two digits each ("-25:00").

#include <string>
#include <string_view>

namespace orvel {

std::string CountDownText(std::string_view elapsedText, std::string_view durationText);

}  // namespace orvel
