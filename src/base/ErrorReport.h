// Where errors found deep in the program go (an OpenGL error, an effect that does not
// compile): the window shows them in its error log, the batch tool and the tests write them to
// standard error unless they collect them. The code that finds an error does not need to know
// which.
#pragma once

#include <functional>
#include <string>

namespace Orv {

using ErrorSink = std::function<void(const std::string& message)>;

// Hands the message to the current sink (standard error, one line, until another is set).
void reportError(const std::string& message);

// Makes `sink` the current sink and returns the one it replaces (an empty sink means standard
// error again).
ErrorSink setErrorSink(ErrorSink sink);

}  // namespace Orv
