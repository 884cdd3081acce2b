# The scrolling cards' Windows tests run the real application with its pages.
kel_window_test(test_pages_cards)
