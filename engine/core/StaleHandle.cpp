// What happens when a handle is reached through while it reads empty: the
// throw from Ref, and the one log line of the callback boundary that catches it.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

// "engine::Ref<game::LinkContainer>" reads "Ref<LinkContainer>": namespaces
// say nothing a game developer needs in this line.
std::string WithoutNamespaces(std::string_view name) {
  std::string out;
  std::size_t wordStart = 0;
  // The demangler's and the compiler's spellings of an unnamed namespace.
  constexpr std::string_view kAnonymous[] = {"(anonymous namespace)::", "{anonymous}::"};
  for (std::size_t i = 0; i < name.size(); ++i) {
    bool skipped = false;
    for (std::string_view anonymous : kAnonymous) {
      if (name.compare(i, anonymous.size(), anonymous) == 0) {
        i += anonymous.size() - 1;
        skipped = true;
        break;
      }
    }
    if (skipped) continue;
    if (name.compare(i, 2, "::") == 0) {
      out.resize(wordStart);  // drop the qualifier just written
      ++i;
      continue;
    }
    const char c = name[i];
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) wordStart = out.size() + 1;
    out.push_back(c);
  }
  return out;
}

// T out of "... SignatureNaming() [with T = game::LinkContainer]".
std::string TypeFromSignature(std::string_view signature) {
  const std::size_t at = signature.find("T = ");
  const std::size_t end = signature.rfind(']');
  if (at == std::string_view::npos || end == std::string_view::npos || end < at) return "?";
  return WithoutNamespaces(signature.substr(at + 4, end - at - 4));
}

std::string ClassName(const Object& object) {
  const char* mangled = typeid(object).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  return WithoutNamespaces(status == 0 && demangled ? demangled.get() : mangled);
}

std::string Describe(const Object* who) {
  if (who == nullptr) return "(no owner)";
  if (const auto* c = dynamic_cast<const Component*>(who))
    return ClassName(*c) + " on \"" + c->gameObject().name() + "\"";
  if (const auto* go = dynamic_cast<const GameObject*>(who)) return "GameObject \"" + go->name() + "\"";
  return ClassName(*who);
}

}  // namespace

StaleRefError::StaleRefError(std::string handleType, bool stale)
    : std::logic_error((stale ? "reached through a stale " : "reached through an empty ") + handleType),
      m_handleType(std::move(handleType)),
      m_stale(stale) {}

namespace detail {
void ThrowStaleRef(const char* signature, bool stale) {
  throw StaleRefError("Ref<" + TypeFromSignature(signature) + ">", stale);
}
}  // namespace detail

void ReportStaleReach(const Object* who, std::string_view callback, const StaleRefError& error) {
  Log("Stale handle: " + Describe(who) + " in " + std::string(callback) + " " + error.what() +
      "; the callback was abandoned");
}

}  // namespace engine
