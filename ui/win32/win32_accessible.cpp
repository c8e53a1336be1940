#include "win32_accessible.h"

// After windows.h, which they need.
#include <ole2.h>
#include <oleacc.h>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "accessible_names.h"
#include "alert_announcement.h"
#include "focus_rules.h"
#include "win32_text.h"

namespace orvel {
namespace {

bool IsSelf(const VARIANT& child) {
    // COM's tagged union: the tag says which member holds the value.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// An empty text is no text: the control is then read without a name, or without a description.
HRESULT Answer(const std::string& utf8, BSTR* out) {
    if (utf8.empty()) {
        *out = nullptr;
        return S_FALSE;
    }
    const std::wstring wide = Widen(utf8);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// What an object answers in place of the system's: its name and description, read at each request
// as the window's texts stand then, and where it is not the system's kind of object, its role.
struct Answers {
    std::function<std::string()> name;
    std::function<std::string()> description;
    // Nothing: the system's role.
    std::optional<LONG> role;
    // An object of its own, not the window's client area: it holds nothing.
    bool childless = false;
};

// The system's accessible object of a window's client area, with the texts and the role of the
// answers; the state, the place and the default action stay the system's. It holds the window's
// handle and what the answers read, never the window object: a screen reader may keep it after
// the window has gone.
//
// COM's interfaces have no virtual destructor: an object is only ever deleted by its own Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class AnsweringAccessible final : public IAccessible, public IOleWindow {
  public:
    AnsweringAccessible(HWND window, Answers answers, IAccessible* system)
        : window_(window), answers_(std::move(answers)), system_(system) {}
    AnsweringAccessible(const AnsweringAccessible&) = delete;
    AnsweringAccessible& operator=(const AnsweringAccessible&) = delete;
    AnsweringAccessible(AnsweringAccessible&&) = delete;
    AnsweringAccessible& operator=(AnsweringAccessible&&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
        } else if (iid == __uuidof(IOleWindow)) {
            // How a screen reader finds the window of an object it was handed.
            *object = static_cast<IOleWindow*>(this);
        } else {
            *object = nullptr;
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

    // IDispatch: no late binding, which would go round the names given here.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT /*index*/, LCID /*locale*/,
                                          ITypeInfo** info) override {
        if (info != nullptr) {
            *info = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID /*iid*/, LPOLESTR* /*names*/, UINT /*count*/,
                                            LCID /*locale*/, DISPID* /*ids*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID /*member*/, REFIID /*iid*/, LCID /*locale*/,
                                     WORD /*flags*/, DISPPARAMS* /*parameters*/,
                                     VARIANT* /*result*/, EXCEPINFO* /*exception*/,
                                     UINT* /*argumentError*/) override {
        return E_NOTIMPL;
    }

    // IAccessible: the answers, for the object itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (name == nullptr) {
            return E_POINTER;
        }
        if (!IsSelf(child)) {
            return system_->get_accName(child, name);
        }
        return AnswerWith(answers_.name, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (description == nullptr) {
            return E_POINTER;
        }
        if (!IsSelf(child)) {
            return system_->get_accDescription(child, description);
        }
        return AnswerWith(answers_.description, description);
    }

    // IAccessible: the rest as the system has it.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return system_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (count != nullptr && answers_.childless) {
            *count = 0;
            return S_OK;
        }
        return system_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return system_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return system_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (role != nullptr && answers_.role && IsSelf(child)) {
            VariantInit(role);
            // COM's tagged union: the tag says which member holds the value.
            // NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
            role->vt = VT_I4;
            role->lVal = *answers_.role;
            // NOLINTEND(cppcoreguidelines-pro-type-union-access)
            return S_OK;
        }
        return system_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return system_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return system_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return system_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override {
        return system_->get_accFocus(focused);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override {
        return system_->get_accSelection(selected);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return system_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return system_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return system_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return system_->put_accValue(child, value);
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) {
            return E_POINTER;
        }
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL /*enter*/) override { return E_NOTIMPL; }

  protected:
    // Only its own Release deletes it.
    ~AnsweringAccessible() { system_->Release(); }

  private:
    static HRESULT AnswerWith(const std::function<std::string()>& text, BSTR* out) {
        *out = nullptr;
        if (!text) {
            return S_FALSE;
        }
        // Nothing may unwind into the screen reader's call.
        try {
            return Answer(text(), out);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (const std::exception&) {
            return E_FAIL;
        }
    }

    std::atomic<ULONG> references_{1};
    HWND window_;
    Answers answers_;
    IAccessible* system_;
};
#pragma GCC diagnostic pop

// The answer to WM_GETOBJECT: an object made on the system's one for the window's client area.
LRESULT AnsweringObject(HWND window, Answers answers, WPARAM flags) {
    IAccessible* system = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&system)))) {
        return 0;
    }
    auto* object = new (std::nothrow) AnsweringAccessible(window, std::move(answers), system);
    if (object == nullptr) {
        system->Release();
        return 0;
    }
    // The screen reader's references keep the object; this one is given up at once.
    const LRESULT answer =
        LresultFromObject(__uuidof(IAccessible), flags, static_cast<IAccessible*>(object));
    object->Release();
    return answer;
}

// What a hooked control keeps: the procedure it had, its row of the control table, and the two
// lines whose captions describe the controls that take the focus. Kept in the control's user data,
// which the system's controls leave to the program: comctl32's subclassing keeps it in a window
// property instead, which Wine asks its server for at every message the control gets
// (bench/README.md, the Windows rows).
struct Hooked {
    WNDPROC previous;
    const ControlSpec* row;
    TimeLines time;
};

// A line's caption while it lives; a screen reader may ask after the window has gone.
std::string CaptionOf(HWND line) {
    return IsWindow(line) != FALSE ? WindowTextUtf8(line) : std::string();
}

Answers ControlAnswers(HWND control, const Hooked& hooked) {
    const ControlSpec* row = hooked.row;
    Answers answers;
    // The caption is read at each request: the logic rewrites the digits, START and the view
    // toggle while a screen reader holds the object.
    answers.name = [control, row] {
        return AccessibleTextsFor(*row, WindowTextUtf8(control)).name;
    };
    if (TakesFocus(*row)) {
        answers.description = [time = hooked.time] {
            if (IsWindow(time.elapsed) == FALSE) {
                return std::string();
            }
            return TimeOnDemand(CaptionOf(time.elapsed), CaptionOf(time.left));
        };
    } else {
        answers.description = [control, row] {
            return AccessibleTextsFor(*row, WindowTextUtf8(control)).description;
        };
    }
    return answers;
}

LRESULT CALLBACK ControlHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* hooked = reinterpret_cast<const Hooked*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const WNDPROC previous = hooked->previous;
    switch (message) {
        case WM_GETOBJECT:
            // The object id comes as a 32-bit value, whatever the width of the parameter.
            if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
                const LRESULT answer =
                    AnsweringObject(window, ControlAnswers(window, *hooked), wParam);
                // Where it fails, the system's own object is better than none.
                if (answer > 0) {
                    return answer;
                }
            }
            break;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            delete hooked;
            break;
        default:
            break;
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace

bool AnswerScreenReaders(HWND control, const ControlSpec& row, TimeLines time) {
    std::unique_ptr<Hooked> hooked(new (std::nothrow) Hooked{nullptr, &row, time});
    if (hooked == nullptr) {
        return false;
    }
    // Nothing reaches the new procedure before the user data is in place: setting a procedure
    // sends the control no message.
    hooked->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlHook)));
    if (hooked->previous == nullptr) {
        return false;
    }
    // The control owns it from now on, and gives it back as it is destroyed (WM_NCDESTROY), which
    // the analyser cannot follow through the user data.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hooked.release()));
    return true;
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
}

LRESULT AnswerForWindow(HWND window, WPARAM flags, LPARAM objectId) {
    Answers answers;
    switch (static_cast<LONG>(static_cast<DWORD>(objectId))) {
        case OBJID_CLIENT:
            // A window, read by its title, where the system's client object would be a client.
            answers.name = [window] { return WindowTextUtf8(window); };
            answers.role = ROLE_SYSTEM_WINDOW;
            break;
        case kTimeUpObjectId:
            answers.name = [] { return std::string(kTimeUpAnnouncement); };
            answers.role = ROLE_SYSTEM_ALERT;
            answers.childless = true;
            break;
        default:
            return 0;
    }
    return AnsweringObject(window, std::move(answers), flags);
}

void AnnounceNameChange(HWND control) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void AnnounceTimeUp(HWND window) {
    NotifyWinEvent(EVENT_SYSTEM_ALERT, window, kTimeUpObjectId, CHILDID_SELF);
}

ComApartment::ComApartment()
    : opened_(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ComApartment::~ComApartment() {
    if (opened_) {
        CoUninitialize();
    }
}

}  // namespace orvel
