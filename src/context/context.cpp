/*
 * Turns the exceptions that end a command into an outcome, so code at any depth of it can simply
 * throw.
 */
#include "context/context.h"

#include <new>

#include "resources/strings.h"

namespace beatloom {

Outcome Guarded(Host& host, const std::function<Outcome()>& body) {
  try {
    return body();
  } catch (const FileError& error) {
    host.Notice(std::string(kAppTitle), error.what());
  } catch (const CommandAbandoned&) {
  } catch (const std::bad_alloc&) {
    host.Notice(std::string(kAppTitle), "Not enough memory for this command.");
  }
  // Reached only from a handler above.
  return Outcome::NotWritten;
}

}  // namespace beatloom
