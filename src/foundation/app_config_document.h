#pragma once

#include <string>

#include "foundation/app_config_data.h"

namespace Kelvanto {

// The app configuration document as text: reading a downloaded, cached or built-in copy into its
// records, and the XML form kept beside the cache. Kept apart from the loader (app_config.h) so
// that it can be exercised on its own. No state; any thread.
class AppConfigDocument {
public:
    // A usable document: a JSON object (the text's first character is "{") holding `info` and
    // `settings`. On failure out is untouched and error gets the reason, without quoting the
    // document (it may hold network keys).
    static bool Parse(const std::string& text, AppConfigData& out, std::string& error);
    // The alternative-store descriptor (any JSON object); the error likewise quotes nothing.
    static bool ParseStoreDescriptor(const std::string& text, UDPData& out, std::string& error);
    // The XML form of the cache for the own ad network's native side, with the production app id
    // as XML text.
    static std::string BuildXml(const std::string& production_app_id);
};

}  // namespace Kelvanto
