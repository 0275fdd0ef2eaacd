#include "GExceptionHandler.h"

GExceptionHandler::~GExceptionHandler() = default;

void GExceptionHandler::HandleCurrentException() {
    // The memory exception is tested first: it is a GException as well.
    try {
        throw;
    } catch (GMemoryException& e) {
        HandleMemoryException(e);
    } catch (GSimpleException& e) {
        HandleSimpleException(e);
    } catch (GAbortException&) {
        throw;
    } catch (GException& e) {
        HandleException(e);
    }
}
