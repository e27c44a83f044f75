/*
 * Keeps one process-wide sink in a function-local static, empty until setErrorSink fills it;
 * reportError calls it or, while it is empty, writes to standard error.
 */
#include "base/ErrorReport.h"

#include <iostream>
#include <utility>

namespace Orv {

namespace {

ErrorSink& currentSink()
{
    static ErrorSink sink;
    return sink;
}

}  // namespace

void reportError(const std::string& message)
{
    if (currentSink())
        currentSink()(message);
    else
        std::cerr << message << std::endl;
}

ErrorSink setErrorSink(ErrorSink sink)
{
    return std::exchange(currentSink(), std::move(sink));
}

}  // namespace Orv
