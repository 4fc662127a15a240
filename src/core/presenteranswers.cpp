#include "calendar.h"
#include "catalogue.h"
#include "choices.h"
#include "datemode.h"
#include "picture.h"
#include "presenter.h"
#include "skyview.h"
#include "state.h"

// What the platform tells the presenter that is no user's event: a message of its own, the
// date and the place of its command line or address, the choices it kept, and how saving a
// picture ended.

void TPresenter::Notice(std::string text, TTime now) {
    if (s_.FFirstPaint) {
        // Several notices before the first paint are shown together, one under another.
        if (!notice_.empty()) notice_.push_back(InfoLineBreak);
        notice_ += text;
        return;
    }
    SetInfo(s_.Info, std::move(text), now);
    AfterEvent(now);
}

bool TPresenter::StartDate(std::string_view text, TTime now) {
    const bool good = StartDateModeAt(s_, text, now);
    // A date that is none starts at the present, as `t` does, and says why.
    std::string refusal;
    if (!good) {
        StartDateMode(s_, s_.Date.NowJd(), now);
        refusal = DateRefusal(text, ShownCivil(s_).Year, s_.Language);
        // Nothing typed it here: the line says what it answers.
        if (refusal != BadDateTextIn(s_.Language)) {
            refusal = Tr(s_.Language, "Neplatné datum: %1", refusal);
        }
    }
    // Through Notice, so a message given before the first paint waits for it and is not
    // replaced by the about text.
    Notice(good ? s_.Info.FInfoText : refusal, now);
    return good;
}

void TPresenter::SetLanguages(TLanguage locale, std::optional<TLanguage> asked, TTime now) {
    SetLocaleLanguage(s_, locale);
    if (asked) AskLanguage(s_, *asked);
    AfterEvent(now);
}

void TPresenter::RestoreChoices(std::string_view text, TTime now) {
    savedChoices_ = ParseChoices(text);
    ApplyChoices(s_, savedChoices_);
    AfterEvent(now);
}

void TPresenter::ForgetChoices(std::string_view kept) {
    savedChoices_ = DefaultChoicesKeeping(kept);
    ApplyChoices(s_, savedChoices_);
    host_.SaveChoices(ChoicesText(savedChoices_));
}

bool TPresenter::StartPlace(std::string_view text, TTime now) {
    if (!SetPlaceText(s_, text)) {
        Notice(std::string(Tr(s_.Language, BadPlaceText)), now);
        return false;
    }
    AfterEvent(now);
    return true;
}

void TPresenter::PictureSaved(std::string_view path, TTime now) {
    SetInfo(s_.Info, PictureSavedMessage(path, s_.Language), now);
    AfterEvent(now);
}

void TPresenter::PictureFailed(std::string_view reason, TTime now) {
    SetInfo(s_.Info, PictureFailedMessage(reason, s_.Language), now);
    AfterEvent(now);
}
