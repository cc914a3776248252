/*
 * Sends texts through the translator one level deep, so messages raised during a lookup pass
 * unchanged.
 */
#include "translatingui.h"

#include "translator.h"

namespace zadu {

QString TranslatingUi::Translate(const QString &text)
{
    if (!t_ || inside_ || !t_->textsOn() || t_->isTranslation(text))
        return text;
    inside_ = true;
    const QString out = t_->Translate(text);
    inside_ = false;
    return out;
}

} // namespace zadu
