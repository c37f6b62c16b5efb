zarvo_add_test(wiring.callbacks SOURCES callbacks_test.cpp)
