/*
 * Opens the port for an operation, showing any error code other than 0 to the user.
 */
#include "open_port.h"

#include "show_comm_error.h"

namespace operations {

bool OpenPortOrReport(WindowContext& ctx) {
    const int error = ctx.port.OpenPort();
    if (error == 0) {
        return true;
    }
    ShowCommError(ctx, error);
    return false;
}

}  // namespace operations
