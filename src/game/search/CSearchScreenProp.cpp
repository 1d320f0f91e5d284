// A scenery element of a search scene.
#include "game/search/CSearchScreenProp.h"

#include "framework/cast/StateRequest.h"
#include "framework/media/Image.h"
#include "game/search/CSearchScreen.h"
#include "game/search/CSearchScreenLoadThread.h"

namespace {

Cast* ScreenCast(CSearchScreen* screen) { return screen ? screen->GetScreenCast() : nullptr; }

}  // namespace

CSearchScreenProp::CSearchScreenProp(CSearchScreen* screen, const WString& path, int x, int y,
                                     int priority, const WString& elementName,
                                     ConfigFile* /*layout*/)
    : CastMemberImage(ScreenCast(screen), u"unloaded_visual", x, y, priority),
      screen_(screen),
      path_(path),
      elementName_(elementName) {}

CSearchScreenProp::~CSearchScreenProp() {
  // Joins a running worker; its picture goes with it.
  thread_.reset();
  // The shown view refers to the loaded picture's canvas: it goes first.
  DeleteImage();
  loadedImage_.reset();
}

void CSearchScreenProp::Animate(uint32_t frameTime) {
  CastMemberImage::Animate(frameTime);
  if (!thread_ || handedOver_) return;
  if (thread_->GetState() != LoadStateDone) return;
  handedOver_ = true;
  loadedImage_.reset(thread_->TakeImage());
  ChangeState(PropStateShowPicture);
}

void CSearchScreenProp::DoState(int n) {
  CastMemberImage::DoState(n);
  if (n == PropStateShowPicture) {
    thread_.reset();
    handedOver_ = false;
    OnLoaded();
    ChangeState(PropStateReport);
  } else if (n == PropStateReport) {
    if (screen_) screen_->PropLoaded(this);
  }
}

void CSearchScreenProp::StartLoading() {
  if (loaded_ || thread_) return;
  if (screen_) screen_->AddPendingLoad(this);
  CSearchScreenLoadThread::TLoadDesc desc;
  desc.type = CSearchScreenLoadThread::kPictureLoad;
  desc.path = path_;
  desc.elementName = elementName_;
  thread_ = std::make_unique<CSearchScreenLoadThread>(this, desc, true);
}

bool CSearchScreenProp::CancelLoading() {
  if (!thread_ || handedOver_ || !thread_->Cancel()) return false;
  thread_.reset();
  if (screen_) screen_->ForgetPendingLoad(this);
  return true;
}

void CSearchScreenProp::OnLoaded() {
  DeleteImage();
  // The member shows its own view of the picture, which it keeps until unloaded.
  SetImage(loadedImage_.get());
  Show(true);
  loaded_ = true;
}

void CSearchScreenProp::Unload() {
  // A load still to report to the screen (PropStateReport pending) counts as
  // running: its report is not cancelled, and the picture goes at a later
  // unload.
  if (!loaded_ || (GetState() == PropStateReport && staterequest::Pending(*this))) return;
  loaded_ = false;
  DeleteImage();
  loadedImage_.reset();
  SetImageResource(u"unloaded_visual");
  ChangeState(PropStateUnloaded);
}
