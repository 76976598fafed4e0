/*
 * Drives the clipboard-manager global of either ext-data-control-v1 or wlroots' data-control
 * through one set of calls. The constructor picks the four interface descriptions that match the
 * advertised global and binds the manager at a version this code handles. Every later request goes
 * through wl_proxy_marshal_flags with the ext opcode and the chosen interface, which is only sound
 * because the static asserts below prove the wlr opcodes equal. The listener structs of the header
 * are handed to libwayland as raw function tables, so their layout must line up with the generated
 * listeners.
 */
#include "platform/wayland/DataControl.h"

#include "platform/wayland/WaylandGlobals.h"

#include <ext-data-control-v1-client-protocol.h>
#include <wlr-data-control-unstable-v1-client-protocol.h>

#include <wayland-client.h>

#include <algorithm>

namespace vantor::platform::wayland {

// The two protocols agree on every opcode this code sends.
static_assert(EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE == ZWLR_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE);
static_assert(EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE == ZWLR_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE);
static_assert(EXT_DATA_CONTROL_MANAGER_V1_DESTROY == ZWLR_DATA_CONTROL_MANAGER_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION == ZWLR_DATA_CONTROL_DEVICE_V1_SET_SELECTION);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_DESTROY == ZWLR_DATA_CONTROL_DEVICE_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION == ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION);
static_assert(EXT_DATA_CONTROL_SOURCE_V1_OFFER == ZWLR_DATA_CONTROL_SOURCE_V1_OFFER);
static_assert(EXT_DATA_CONTROL_SOURCE_V1_DESTROY == ZWLR_DATA_CONTROL_SOURCE_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_OFFER_V1_RECEIVE == ZWLR_DATA_CONTROL_OFFER_V1_RECEIVE);
static_assert(EXT_DATA_CONTROL_OFFER_V1_DESTROY == ZWLR_DATA_CONTROL_OFFER_V1_DESTROY);
// ...and the listeners are tables of the events in the same order.
static_assert(sizeof(DataControl::DeviceListener) == sizeof(ext_data_control_device_v1_listener));
static_assert(sizeof(DataControl::DeviceListener) == sizeof(zwlr_data_control_device_v1_listener));
static_assert(sizeof(DataControl::OfferListener) == sizeof(ext_data_control_offer_v1_listener));
static_assert(sizeof(DataControl::SourceListener) == sizeof(zwlr_data_control_source_v1_listener));

namespace {

using Listener = void (**)(void);

// wl_proxy_add_listener takes an untyped table of function pointers and no const, so the typed
// listener struct is reinterpreted and its const cast away; the table is only read from.
template <typename T>
Listener asListener(const T* listener)
{
    return reinterpret_cast<Listener>(const_cast<T*>(listener));
}

// Passed to every marshal call so that objects created by a request get the same version as the
// proxy that created them.
uint32_t versionOf(wl_proxy* proxy)
{
    return wl_proxy_get_version(proxy);
}

} // namespace

DataControl::DataControl(wl_registry* registry, const QByteArray& interface, uint32_t name, uint32_t version)
{
    // Highest version of the matched protocol this code knows; stays 0 only on the early return,
    // which leaves m_manager null so isValid() is false and interfaceName() is empty.
    uint32_t known = 0;
    if (interface == interfaces::extDataControl) {
        m_interfaces = { &ext_data_control_manager_v1_interface, &ext_data_control_device_v1_interface,
            &ext_data_control_source_v1_interface, &ext_data_control_offer_v1_interface };
        known = 1;
    } else if (interface == interfaces::wlrDataControl) {
        m_interfaces = { &zwlr_data_control_manager_v1_interface, &zwlr_data_control_device_v1_interface,
            &zwlr_data_control_source_v1_interface, &zwlr_data_control_offer_v1_interface };
        known = 2; // the primary selection came with version 2
    } else {
        return;
    }
    // Binding at the lower of the offered and known versions avoids a version whose extra events
    // this code has no listener for: wlr offered at 2 binds at 2, wlr at 1 binds at 1, ext at 3
    // binds at 1.
    m_manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, m_interfaces.manager, std::min(version, known)));
}

DataControl::~DataControl()
{
    // An unbound instance has nothing to destroy; WL_MARSHAL_FLAG_DESTROY sends the destroy
    // request and frees the proxy in the same call.
    if (m_manager)
        wl_proxy_marshal_flags(m_manager, EXT_DATA_CONTROL_MANAGER_V1_DESTROY, nullptr, versionOf(m_manager),
            WL_MARSHAL_FLAG_DESTROY);
}

const char* DataControl::interfaceName() const
{
    return m_interfaces.manager ? m_interfaces.manager->name : "";
}

bool DataControl::hasPrimarySelection() const
{
    if (!m_manager)
        return false;
    // ext has the primary-selection event from its first version; wlr has it only on a manager
    // bound at version 2, which the constructor allows.
    return m_interfaces.manager == &ext_data_control_manager_v1_interface
        || versionOf(m_manager) >= ZWLR_DATA_CONTROL_DEVICE_V1_PRIMARY_SELECTION_SINCE_VERSION;
}

// Call only when isValid(): the request goes to m_manager. The nullptr is the placeholder for the
// new device's id, followed by the seat; libwayland keeps the listener pointer, so the listener
// must outlive the device.
wl_proxy* DataControl::getDevice(wl_seat* seat, const DeviceListener* listener, void* data) const
{
    wl_proxy* device = wl_proxy_marshal_flags(m_manager, EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE,
        m_interfaces.device, versionOf(m_manager), 0, nullptr, seat);
    if (device)
        wl_proxy_add_listener(device, asListener(listener), data);
    return device;
}

// Same shape as getDevice: the new source carries the chosen source interface and the manager's
// version, and its listener pointer is kept by libwayland for the source's lifetime.
wl_proxy* DataControl::createSource(const SourceListener* listener, void* data) const
{
    wl_proxy* source = wl_proxy_marshal_flags(m_manager, EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE,
        m_interfaces.source, versionOf(m_manager), 0, nullptr);
    if (source)
        wl_proxy_add_listener(source, asListener(listener), data);
    return source;
}

void DataControl::setSelection(wl_proxy* device, wl_proxy* source)
{
    // Hands the selection to `source`; in the protocol a null source clears the selection.
    wl_proxy_marshal_flags(device, EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION, nullptr, versionOf(device), 0, source);
}

void DataControl::setPrimarySelection(wl_proxy* device, wl_proxy* source)
{
    // Sent only on a device of a manager where hasPrimarySelection() holds; otherwise the
    // compositor would see an opcode the bound version lacks.
    wl_proxy_marshal_flags(device, EXT_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION, nullptr, versionOf(device), 0,
        source);
}

void DataControl::destroyDevice(wl_proxy* device)
{
    wl_proxy_marshal_flags(device, EXT_DATA_CONTROL_DEVICE_V1_DESTROY, nullptr, versionOf(device),
        WL_MARSHAL_FLAG_DESTROY);
}

void DataControl::offerType(wl_proxy* source, const char* mimeType)
{
    wl_proxy_marshal_flags(source, EXT_DATA_CONTROL_SOURCE_V1_OFFER, nullptr, versionOf(source), 0, mimeType);
}

void DataControl::destroySource(wl_proxy* source)
{
    // Destroying the source withdraws nothing by itself; the compositor answers with cancelled
    // when another client takes the selection.
    wl_proxy_marshal_flags(source, EXT_DATA_CONTROL_SOURCE_V1_DESTROY, nullptr, versionOf(source),
        WL_MARSHAL_FLAG_DESTROY);
}

void DataControl::listenToOffer(wl_proxy* offer, const OfferListener* listener, void* data)
{
    // Offers arrive from the device's dataOffer event; attaching a listener here lets their offer
    // events report each MIME type before selection names the offer.
    wl_proxy_add_listener(offer, asListener(listener), data);
}

void DataControl::receive(wl_proxy* offer, const char* mimeType, int fd)
{
    // libwayland duplicates `fd` for sending, so the caller still owns its copy and must close its
    // write end for the reader to see end of file.
    wl_proxy_marshal_flags(offer, EXT_DATA_CONTROL_OFFER_V1_RECEIVE, nullptr, versionOf(offer), 0, mimeType, fd);
}

void DataControl::destroyOffer(wl_proxy* offer)
{
    wl_proxy_marshal_flags(offer, EXT_DATA_CONTROL_OFFER_V1_DESTROY, nullptr, versionOf(offer),
        WL_MARSHAL_FLAG_DESTROY);
}

} // namespace vantor::platform::wayland
