#pragma once

namespace framework {

// Registers the library's translation catalog (built from translations/*.ts
// and embedded in the library) with the language dispatcher. Idempotent.
void registerTranslations();

} // namespace framework
