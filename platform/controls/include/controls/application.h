#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/native_application.h"
#include "objects/component.h"

namespace platform {

class TForm;

// The application object: it owns the windows made through CreateForm (and any other
// component given it as owner), runs the event loop and shows what goes wrong. Exactly one
// exists at a time, reachable through the global Application while it lives.
class TApplication : public TComponent {
public:
    // `program_name` becomes the default Title and is all the toolkit hears of the command
    // line. Throws ControlError if another application object exists.
    explicit TApplication(const std::string& program_name);
    // Destroys the windows it owns, then the toolkit's side.
    ~TApplication() override;

    static const ClassInfo& static_class();
    const ClassInfo& ClassType() const override { return static_class(); }

    // Readies the application (the program's icon), then runs the initialisation handler.
    void Initialize();
    // Code to run at the end of Initialize, once the application is ready and before the
    // main form exists; what it throws leaves Initialize. For tests and embedding.
    void SetOnInitialize(std::function<void()> handler) { on_initialize_ = std::move(handler); }

    // Constructs a T owned by the application and stores it in *reference, before anything
    // else can see it. The first form so made becomes the main form.
    template <class T>
    void CreateForm(T** reference)
    {
        *reference = nullptr;
        T* form = new T(this);
        *reference = form;
        if (!main_form_) {
            main_form_ = form;
        }
    }

    // Shows the main form and runs the event loop until the main form closes or Terminate
    // is called. An exception that escapes a handler and is not an Exception ends the loop
    // and is rethrown here; an Exception is shown and the loop goes on.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // True once every running event loop, nested ones included, is to return: after
    // Terminate, or when an exception is on its way out of Run.
    bool loops_must_end() const { return terminated_ || escaped_ != nullptr; }

    // Shows the exception's message to the user, the application's title as caption.
    void ShowException(const Exception* exception);
    // For a catch block at the boundary to the toolkit: an Exception is shown, anything
    // else is kept to leave Run.
    void HandleException(TObject* sender);
    // Runs code called from the toolkit (an event handler) with that boundary around it.
    void dispatch(const std::function<void()>& handler) noexcept;

    // Replaces how ShowException shows a message; an empty function restores the message
    // box. For tests and embedding.
    using ExceptionPresenter =
        std::function<void(const AnsiString& title, const AnsiString& message)>;
    void set_exception_presenter(ExceptionPresenter presenter)
    {
        presenter_ = std::move(presenter);
    }

    AnsiString GetTitle() const { return title_; }
    void SetTitle(const AnsiString& title) { title_ = title; }

    TForm* MainForm() const { return main_form_; }
    // Every form that exists, in order of creation, whoever owns it.
    const std::vector<TForm*>& Forms() const { return forms_; }
    NativeApplication& native() const { return *native_; }

private:
    friend class TForm;
    void form_created(TForm* form);
    void form_destroyed(TForm* form);
    void use_program_icon();

    std::unique_ptr<NativeApplication> native_;
    AnsiString title_;
    TForm* main_form_ = nullptr;
    std::vector<TForm*> forms_;
    bool terminated_ = false;
    bool running_ = false;
    std::exception_ptr escaped_;
    ExceptionPresenter presenter_;
    std::function<void()> on_initialize_;
};

// The application object while one exists, else null. Set and cleared by TApplication.
extern TApplication* Application;

}  // namespace platform
