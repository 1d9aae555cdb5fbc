#include "forms/AccessibleName.h"

#include <commctrl.h>
#include <oleacc.h>
#include <servprov.h>

#include <atomic>

namespace forms {
namespace {

// The standard proxy, answering as itself but for its own name.
//
// COM gives an object one identity: a request for IUnknown through any of
// its interfaces answers the same pointer, and every interface it hands
// out answers for the others. So this object hands out only interfaces of
// its own. Beside IAccessible it answers for the proxy's other interfaces
// that clients use (IOleWindow to find the window, IEnumVARIANT to walk the
// children, IServiceProvider for the services behind it) by forwarding each
// call; handing out the proxy's own pointers instead would let a client
// that asks one of them for IUnknown or IAccessible reach the proxy, with
// another identity and without the name. Any other interface is refused,
// as an object that lacks it refuses it.
class NamedAccessible final : public IAccessible,
                              public IOleWindow,
                              public IEnumVARIANT,
                              public IServiceProvider {
public:
    NamedAccessible(IAccessible* proxy, const std::wstring& name)
        : proxy_(proxy),
          window_(ProxyInterface<IOleWindow>(proxy)),
          children_(ProxyInterface<IEnumVARIANT>(proxy)),
          services_(ProxyInterface<IServiceProvider>(proxy)),
          name_(name) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
            IsEqualIID(id, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible*>(this);
        } else if (IsEqualIID(id, __uuidof(IOleWindow)) && window_ != nullptr) {
            *object = static_cast<IOleWindow*>(this);
        } else if (IsEqualIID(id, __uuidof(IEnumVARIANT)) && children_ != nullptr) {
            *object = static_cast<IEnumVARIANT*>(this);
        } else if (IsEqualIID(id, __uuidof(IServiceProvider)) && services_ != nullptr) {
            *object = static_cast<IServiceProvider*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        return window_->GetWindow(window);
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override {
        return window_->ContextSensitiveHelp(enter);
    }

    // IEnumVARIANT: a clone is an enumerator of its own, not this object.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override {
        return children_->Next(count, items, fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return children_->Skip(count); }
    HRESULT STDMETHODCALLTYPE Reset() override { return children_->Reset(); }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override { return children_->Clone(copy); }

    // IServiceProvider: a service is an object of its own.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID id, void** object) override {
        return services_->QueryService(service, id, object);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return proxy_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return proxy_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return proxy_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return proxy_->Invoke(member, id, locale, flags, parameters, result, exception,
                              argumentError);
    }

    // IAccessible: the name of the control itself is ours.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) {
            return proxy_->get_accName(child, name);
        }
        if (name == nullptr) {
            return E_POINTER;
        }
        *name = SysAllocString(name_.c_str());
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return proxy_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return proxy_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return proxy_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return proxy_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return proxy_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return proxy_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return proxy_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return proxy_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return proxy_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return proxy_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return proxy_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return proxy_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return proxy_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return proxy_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return proxy_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return proxy_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return proxy_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return proxy_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return proxy_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return proxy_->put_accValue(child, value);
    }

private:
    ~NamedAccessible() {
        for (IUnknown* held : {static_cast<IUnknown*>(window_), static_cast<IUnknown*>(children_),
                               static_cast<IUnknown*>(services_)}) {
            if (held != nullptr) {
                held->Release();
            }
        }
        proxy_->Release();
    }

    // The proxy's interface `Wanted` with a reference of this object's, or
    // null when the proxy has none.
    template <typename Wanted>
    static Wanted* ProxyInterface(IAccessible* proxy) {
        void* found = nullptr;
        return SUCCEEDED(proxy->QueryInterface(__uuidof(Wanted), &found))
                   ? static_cast<Wanted*>(found)
                   : nullptr;
    }

    // Each owned: one reference, released with this object.
    IAccessible* const proxy_;
    IOleWindow* const window_;
    IEnumVARIANT* const children_;
    IServiceProvider* const services_;
    const std::wstring name_;
    std::atomic<ULONG> references_{1};
};

constexpr UINT_PTR kSubclassId = 0x4143;  // 'AC'

// Answers a request for the control's client object with the named proxy;
// everything else, and any failure, goes the usual way.
LRESULT CALLBACK NamedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR, DWORD_PTR reference) {
    auto* name = reinterpret_cast<std::wstring*>(reference);
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        IAccessible* proxy = nullptr;
        if (SUCCEEDED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&proxy)))) {
            auto* named = new NamedAccessible(proxy, *name);
            // LresultFromObject takes its own reference; ours goes here.
            const LRESULT result =
                LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(named));
            named->Release();
            return result;
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, &NamedControlProc, kSubclassId);
        delete name;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

void GiveAccessibleName(HWND control, const std::wstring& name) {
    auto* kept = new std::wstring(name);
    if (!SetWindowSubclass(control, &NamedControlProc, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(kept))) {
        delete kept;  // the proxy's own name stays: less helpful, not wrong
    }
}

}  // namespace forms
