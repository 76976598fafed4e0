#pragma once

#include <QByteArray>

#include <cstdint>

struct wl_display;
struct wl_interface;
struct wl_proxy;
struct wl_registry;
struct wl_seat;

namespace vantor::platform::wayland {

// The clipboard (Ctrl+C, Ctrl+V), or the primary selection: what was last selected with the
// mouse, pasted with the middle button.
enum class Selection { Clipboard, Primary };

// The clipboard manager's protocol, ext-data-control-v1 or wlroots' data-control: the two have
// the same requests and events, in the same order, with the same arguments (ext is the wlr
// protocol adopted by wayland-protocols), so one code path drives either through plain
// wl_proxy calls with the interfaces of the protocol the compositor offers.
class DataControl {
public:
    // Events of a data device; the offer pointers are proxies of the protocol's offer interface.
    struct DeviceListener {
        void (*dataOffer)(void* data, wl_proxy* device, wl_proxy* offer);
        void (*selection)(void* data, wl_proxy* device, wl_proxy* offer);
        void (*finished)(void* data, wl_proxy* device);
        void (*primarySelection)(void* data, wl_proxy* device, wl_proxy* offer);
    };
    struct OfferListener {
        void (*offer)(void* data, wl_proxy* offer, const char* mimeType);
    };
    struct SourceListener {
        void (*send)(void* data, wl_proxy* source, const char* mimeType, int32_t fd);
        void (*cancelled)(void* data, wl_proxy* source);
    };

    DataControl() = default;
    // Binds the manager global `name` of `interface` (ext_data_control_manager_v1 or
    // zwlr_data_control_manager_v1) at a version this code knows.
    DataControl(wl_registry* registry, const QByteArray& interface, uint32_t name, uint32_t version);
    ~DataControl();
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    bool isValid() const { return m_manager != nullptr; }
    const char* interfaceName() const;
    // Whether data devices report the primary selection (ext always, wlr from version 2).
    bool hasPrimarySelection() const;

    wl_proxy* getDevice(wl_seat* seat, const DeviceListener* listener, void* data) const;
    wl_proxy* createSource(const SourceListener* listener, void* data) const;

    static void setSelection(wl_proxy* device, wl_proxy* source);
    // Only where hasPrimarySelection().
    static void setPrimarySelection(wl_proxy* device, wl_proxy* source);
    static void destroyDevice(wl_proxy* device);
    static void offerType(wl_proxy* source, const char* mimeType);
    static void destroySource(wl_proxy* source);
    static void listenToOffer(wl_proxy* offer, const OfferListener* listener, void* data);
    static void receive(wl_proxy* offer, const char* mimeType, int fd);
    static void destroyOffer(wl_proxy* offer);

private:
    struct Interfaces {
        const wl_interface* manager;
        const wl_interface* device;
        const wl_interface* source;
        const wl_interface* offer;
    };

    Interfaces m_interfaces {};
    wl_proxy* m_manager = nullptr;
};

} // namespace vantor::platform::wayland
