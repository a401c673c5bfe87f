/*
 * Takes the addresses from the settings at each call, keeping no copy, and hands them to the
 * browser with https as the one scheme listed.
 */
#include "game/core/AppLinks.h"

#include "engine/platform/Browser.h"
#include "engine/storage/Settings.h"

namespace pawbeat::AppLinks {

std::string TermsUrl() { return engine::Settings::Text(engine::setting::kLinksTermsUrl); }
std::string PrivacyUrl() { return engine::Settings::Text(engine::setting::kLinksPrivacyUrl); }

std::string StoreUrl() { return engine::Settings::Text(engine::setting::kLinksStoreUrl); }
// Tests only for an empty setting, not for the scheme.
bool HasStorePage() { return !StoreUrl().empty(); }

bool OpenTerms() { return engine::Browser::Open(TermsUrl(), {"https"}); }
bool OpenPrivacy() { return engine::Browser::Open(PrivacyUrl(), {"https"}); }
bool OpenStore() { return engine::Browser::Open(StoreUrl(), {"https"}); }

}  // namespace pawbeat::AppLinks
