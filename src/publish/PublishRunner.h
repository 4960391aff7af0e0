#pragma once
// The publish run over the window's event loop: the chosen roots are sent
// one after another, each over its own upload window, one step (connect,
// send an item, say goodbye) at a time; each step runs on the upload
// window's worker and the run goes on when it reports its end. A question
// the run asks (go on with the next root?) is asked on the window thread
// when the run gets there. One run at a time in the program: a run, or the
// sending of a single item, refuses to start while another goes on.
#include "model/znPclasses.h"
#include "publish/PublishRun.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class TFTPWorkForm;

class TPublishRun : public QObject {
    Q_OBJECT
public:
    // The roots with FTP enabled that rootChosen accepts (asked as the run
    // reaches each), their marked items; the upload windows are made over
    // parent.
    TPublishRun(TProject &project, std::function<bool(int)> rootChosen, QWidget *parent = nullptr);
    ~TPublishRun() override;

    // Sends the marked items of each chosen root. A failed connection ends
    // the run with an error box. An item refused on this machine or by the
    // server is that item's failure: it is reported (upload window log,
    // message pane, Unsent) and stays due while the root goes on. A
    // connection that broke (or Abort) asks whether to go on with the next
    // root. The project's last upload time becomes the run's start time only
    // when every root was sent without a failure. Finished is emitted once,
    // at the end; false when another run goes on (nothing happens).
    bool Start();
    // The wizard is closed: the transfer is aborted and the run ends after
    // it without asking anything.
    void Stop();
    bool Running() const { return Active; }
    bool Stopped() const { return StopAsked; }
    // "<file>: <reason>" of each item refused alone, in the order sent.
    const QStringList &Unsent() const { return UnsentFiles; }
    // The upload window of the root being sent, if any.
    TFTPWorkForm *Window() const { return Work; }

    // A run or a single item's sending goes on somewhere in the program.
    static bool AnyRunning();

signals:
    void Finished(TPublishResult result);

private:
    void NextRoot();
    void Connected(bool ok);
    void NextUnit();
    void UnitSent(bool ok);
    void RootOver();
    void End(TPublishResult result);
    void DropWindow();

    TProject &Project;
    std::function<bool(int)> RootChosen;
    QPointer<QWidget> Parent;
    TFTPWorkForm *Work = nullptr;
    int Root = -1;
    size_t Unit = 0;
    TDateTime Started = 0;
    bool Active = false, StopAsked = false, Failed = false, Broken = false;
    QStringList UnsentFiles;
};

// Sends one item of project over its own upload window (modal while it
// runs: nothing may change the item under it). A failed connection or a
// refused item shows an error box; a refused item is also reported in the
// message pane. done(ok) is called at the end. False when the item has no
// root or another run goes on: then nothing happens and done is not called.
bool SendUnitAlone(TProject &project, TUnit &unit, std::function<void(bool)> done = {});
