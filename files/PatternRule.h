// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "FileResult.h"
#include "LifeRule.h"

namespace life {

// Reads written, the rule a pattern file names, as ReadRule does (see
// RuleText.h) and sets rule to it. The reason starts with where ("line 3: ");
// on failure rule is untouched.
FileResult ReadPatternRule(std::string_view written, const std::string& where, std::optional<LifeRule>& rule);

}  // namespace life
