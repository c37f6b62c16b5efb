zarvo_app_sources(domain/attendance_routes.h)
