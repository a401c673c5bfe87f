#pragma once
// The addresses the game opens outside itself, all settings values:
//   links.termsUrl, links.privacyUrl   the terms of service and the privacy policy (https only)
//   links.storeUrl                     this app's store page (https or market); by default
//                                      "market://details?id=" followed by app.packageId
// A missing or refused address logs one line and nothing opens.

#include <string>

namespace pawbeat::AppLinks {

std::string TermsUrl();
std::string PrivacyUrl();
std::string StoreUrl();

bool OpenTerms();
bool OpenPrivacy();
bool OpenStore();

}  // namespace pawbeat::AppLinks
