#pragma once

// The type names that mean something to Vantor whichever way a clipboard content arrives:
// MIME types, and the markers other programs use to say how their content may be used.
namespace vantor::platform::selection::contentTypes {

// Markers of the NSPasteboard conventions that password managers and other programs on Linux
// borrowed: content that must not be kept, content that goes away soon, and the application id
// of the program that copied.
inline constexpr char concealed[] = "org.nspasteboard.ConcealedType";
inline constexpr char transient[] = "org.nspasteboard.TransientType";
inline constexpr char source[] = "org.nspasteboard.source";
// KDE's hint, set by password managers: "secret" means concealed.
inline constexpr char secretHint[] = "x-kde-passwordManagerHint";
// Offered with this process's own writes where the clipboard cannot tell who owns a content.
inline constexpr char ownMarker[] = "application/x-vantor-own";

// File lists: RFC 2483's, and the one of GNOME's file managers (also read by others).
inline constexpr char uriList[] = "text/uri-list";
inline constexpr char gnomeCopiedFiles[] = "x-special/gnome-copied-files";

inline constexpr char png[] = "image/png";
// Latin-1 text under the old X11 name; every other text type is UTF-8.
inline constexpr char latin1Text[] = "STRING";

} // namespace vantor::platform::selection::contentTypes
