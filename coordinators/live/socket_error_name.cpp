/*
 * Turns an error code into a fixed text name by searching a table of asio socket errors, with one
 * general name for codes the table lacks.
 */
#include "coordinators/live/socket_error_name.h"

#include <asio/error.hpp>

namespace Quarrystone::Drovn::Game {

std::string SocketErrorName(const std::error_code& error) {
    namespace e = asio::error;
    struct Name {
        std::error_code code;
        const char* name;
    };
    // Both broken_pipe and shut_down give "Shutdown", so a name does not always lead back to a
    // single code.
    const Name names[] = {
        {e::connection_refused, "ConnectionRefused"},   {e::connection_reset, "ConnectionReset"},
        {e::connection_aborted, "ConnectionAborted"},   {e::timed_out, "TimedOut"},
        {e::operation_aborted, "OperationAborted"},     {e::network_unreachable, "NetworkUnreachable"},
        {e::host_unreachable, "HostUnreachable"},       {e::not_connected, "NotConnected"},
        {e::broken_pipe, "Shutdown"},                   {e::shut_down, "Shutdown"},
        {e::address_in_use, "AddressAlreadyInUse"},     {e::address_family_not_supported, "AddressFamilyNotSupported"},
        {e::access_denied, "AccessDenied"},             {e::network_down, "NetworkDown"},
        {e::network_reset, "NetworkReset"},             {e::no_buffer_space, "NoBufferSpaceAvailable"},
        {e::would_block, "WouldBlock"},                 {e::in_progress, "InProgress"},
        {e::already_started, "AlreadyInProgress"},      {e::message_size, "MessageSize"},
        {e::bad_descriptor, "NotSocket"},               {e::invalid_argument, "InvalidArgument"},
    };
    for (const Name& n : names) {
        // Equality compares the category as well as the value, so the same number from another
        // category does not match.
        if (error == n.code) return n.name;
    }
    // Codes outside the table end here, such as asio's eof, and so does a default-constructed
    // code, which means success.
    return "SocketError";
}

}  // namespace Quarrystone::Drovn::Game
