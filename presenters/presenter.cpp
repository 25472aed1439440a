/*
 * Both presenter calls throw a BoardError with the message given at construction.
 */
#include "presenters/presenter.h"

#include "platform/boarderror.h"

namespace orvessa {

void PresenterNotAvailable::Present(const std::string&) {
    throw BoardError(message_);
}

void PresenterNotAvailable::ShowForItem(int) {
    throw BoardError(message_);
}

}  // namespace orvessa
