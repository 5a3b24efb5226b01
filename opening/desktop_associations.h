// Which application the desktop associates with a document: its MIME type
// and the default application for that type, as the desktop's own tools
// answer (xdg-mime), and the .desktop file of that application found in
// the XDG data folders.
#pragma once

#include <string>

#include "opening/desktop_entry.h"
#include "platform/profile_dir.h"

class IDesktopAssociations {
public:
    virtual ~IDesktopAssociations() = default;
    // The MIME type of the file at `diskPath`; empty when unknown.
    virtual std::string MimeTypeOf(const std::string& diskPath) = 0;
    // The default application for `mimeType`; false when there is none or
    // its .desktop file gives no program.
    virtual bool DefaultApplication(const std::string& mimeType, CDesktopEntry& entry) = 0;
};

// Asks "xdg-mime query filetype" and "xdg-mime query default" (found on
// PATH; missing means no association) and reads the .desktop file.
class CXdgAssociations final : public IDesktopAssociations {
public:
    explicit CXdgAssociations(platform::EnvLookup env) : m_env(std::move(env)) {}

    std::string MimeTypeOf(const std::string& diskPath) override;
    bool DefaultApplication(const std::string& mimeType, CDesktopEntry& entry) override;

private:
    std::string Query(const char* what, const std::string& argument) const;

    platform::EnvLookup m_env;
};

// The .desktop file of the desktop file ID `desktopId` ("org.x.Editor.desktop"):
// looked for in the "applications" folder of $XDG_DATA_HOME (else
// ~/.local/share), then of each folder of $XDG_DATA_DIRS (else
// /usr/local/share:/usr/share). A '-' of the ID may stand for a subfolder
// ("kde4-kate.desktop" is also "kde4/kate.desktop"). Empty when there is
// none, and for an ID that holds a '/' or does not end in ".desktop".
std::string FindDesktopFile(const std::string& desktopId, const platform::EnvLookup& env);
