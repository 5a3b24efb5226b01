// Turns the command line into the search condition, as the search dialog's
// OK would: texts converted from UTF-8 to CP932, the area made absolute
// (with a trailing '/') and checked, the file conditions' date texts read,
// the search method chosen, the keyword compiled when it is an expression,
// and the histories pushed.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "cli_options.h"
#include "cli_settings.h"
#include "engine/key_expression.h"
#include "engine/search_method.h"

// What the run needs beyond the settings' search condition.
struct CliRequest {
    std::uint32_t kindMask = 0;
    std::time_t dateFrom = 0;
    std::time_t dateTo = 0;
    CMethodAttributes method;
    std::unique_ptr<CKeyExpression> expression;  // set with --expr
    CDString workDir;  // extracted archive members go below it (no trailing '/')
};

// Fills `settings.m_condition` and `request`. False with a message (UTF-8)
// when the command line names something unusable. A narrowing search has
// no area: its area is the narrowing pseudo-area.
bool PrepareRequest(const CliOptions& options, CCliSettings& settings, CliRequest& request,
                    std::string& error, bool narrowing = false);
