// SPDX-License-Identifier: GPL-3.0-or-later
#include "PatternRule.h"

#include "RuleText.h"

namespace life {

FileResult ReadPatternRule(std::string_view written, const std::string& where, std::optional<LifeRule>& rule) {
    const RuleReading reading = ReadRule(written);
    if (!reading) return FileResult::Failure(where + reading.Reason());
    rule = reading.Rule();
    return FileResult::Success();
}

}  // namespace life
