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

bool ShowAgain(Host& host, Form& form, const FieldRefused& refused) {
  if (*refused.what()) host.Notice(std::string(kAppTitle), refused.what());
  if (!host.AsksAgain()) return false;
  form.Select(refused.Control());
  return true;
}

Outcome UntilAccepted(Host& host, Form& form, const std::function<bool()>& show, const std::function<Outcome()>& body) {
  while (show()) {
    try {
      return body();
    } catch (const FieldRefused& refused) {
      if (!ShowAgain(host, form, refused)) break;
    }
  }
  return Outcome::NotWritten;
}

}  // namespace beatloom
