#pragma once
// The addresses the game opens outside itself, all settings values:
//   links.termsUrl, links.privacyUrl   the terms of service and the privacy policy (https only)
//   links.storeUrl                     this app's store page (https): a desktop has no handler for a
//                                      phone store's "market:" address, so there is no default
// A missing or refused address logs one line and nothing opens.

#include <string>

namespace pawbeat::AppLinks {

std::string TermsUrl();
std::string PrivacyUrl();
std::string StoreUrl();

bool OpenTerms();
bool OpenPrivacy();
// Whether a store page is set at all: without one the rating screen only thanks the player.
bool HasStorePage();
bool OpenStore();

}  // namespace pawbeat::AppLinks
