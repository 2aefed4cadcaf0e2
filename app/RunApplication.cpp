// The windows and the story, once the engine exists: the process entry's
// work between the engine module's start and its end.
#include "app/MainForm.h"
#include "app/NameDialog.h"
#include "engine/Operations.h"
#include "picture/ViewerForm.h"

#include <memory>

int runApplication(Script& e, const StartPoint& start, const std::string& watchSource) {
    std::unique_ptr<TForm1> form = createMainForm(e);
    const bool started = FormCreate(*form);

    const std::unique_ptr<TForm2> viewer = createViewerForm(e);

    plat::DialogSpec nameDialog = createNameDialog();
    e.nameDialog = &nameDialog;
    form->nameDialog = &nameDialog;
    form->window.menu.items[N1].onClick = [&e, &nameDialog] { N1Click(e, nameDialog); };

    // A failed display check or a missing script has already asked the
    // program to end: that quit request ends the application's message loop
    // before its first idle moment, so the story never starts. Its code is
    // the exit status (1 for a missing game file).
    int quitCode = 0;
    if (!started || e.host.quitPending(quitCode)) {
        e.nameDialog = nullptr;
        return quitCode;
    }
    form->window.show();
    e.host.flush();
    startScript(e, start, watchSource);
    e.nameDialog = nullptr;
    return 0;
}
